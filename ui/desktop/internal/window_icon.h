// Turns a WindowIcon's RGBA pixels into the pixbuf GTK takes as a window
// icon.
#ifndef UI_DESKTOP_INTERNAL_WINDOW_ICON_H_
#define UI_DESKTOP_INTERNAL_WINDOW_ICON_H_

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "ui/desktop/window_settings.h"

namespace ui::desktop {

// A new pixbuf (the caller unrefs it) holding a copy of the pixels, or null
// when the buffer does not match the icon's size.
GdkPixbuf* icon_pixbuf(const WindowIcon& icon);

}  // namespace ui::desktop

#endif  // UI_DESKTOP_INTERNAL_WINDOW_ICON_H_
