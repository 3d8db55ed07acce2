/*
 * Prepares what the main window needs before it opens: the PNG bytes become a checked RGBA icon,
 * and that icon is moved into the settings record. A failed decode comes back as an error text, so
 * the caller decides whether to start without an icon.
 */
#include "app/shell/main_window.h"

#include "ofd/render/image_codec.h"

namespace app {

std::expected<ui::desktop::WindowIcon, std::string> decode_window_icon(
    std::span<const unsigned char> png) {
  auto image = ofd::decode_image(std::span<const std::uint8_t>(png.data(), png.size()));
  if (!image) return std::unexpected(std::string("Failed to load icon"));
  ui::desktop::WindowIcon icon;
  icon.width = static_cast<int>(image->width);
  icon.height = static_cast<int>(image->height);
  icon.rgba = std::move(image->pixels);
  // Checked after the size and pixels are filled in, because validity concerns the finished
  // record.
  if (!ui::desktop::icon_is_valid(icon)) {
    return std::unexpected(std::string("Failed to create icon"));
  }
  return icon;
}

ui::desktop::WindowSettings main_window_settings(ui::desktop::WindowIcon icon) {
  ui::desktop::WindowSettings settings;
  settings.title = std::string(kWindowTitle);
  settings.maximized = true;
  settings.icon = std::move(icon);
  settings.menu_bar = false;
  settings.suppress_context_menu = true;
  return settings;
}

}  // namespace app
