/*
 * Wraps a copy of a valid icon's pixels in a pixbuf with tightly packed rows.
 */
#include "ui/desktop/internal/window_icon.h"

namespace ui::desktop {

GdkPixbuf* icon_pixbuf(const WindowIcon& icon) {
  if (!icon_is_valid(icon)) return nullptr;
  GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.width,
                                                icon.height, icon.width * 4);
  // The pixbuf holds its own reference to the bytes.
  g_bytes_unref(bytes);
  return pixbuf;
}

}  // namespace ui::desktop
