// The main window's settings and its icon, an RGBA PNG stored in the
// program (window_icon.png, embedded at build time) and decoded at start.
#ifndef APP_SHELL_MAIN_WINDOW_H_
#define APP_SHELL_MAIN_WINDOW_H_

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "app/assets/window_icon.h"  // embedded_icon_png
#include "ui/desktop/window_settings.h"

namespace app {

inline constexpr std::string_view kWindowTitle = "TARVO Editor 1.5";

// Decodes `png` into a window icon of 8-bit RGBA pixels. Fails with
// "Failed to load icon" when the bytes are no image and with "Failed to
// create icon" when the pixels do not make an icon.
[[nodiscard]] std::expected<ui::desktop::WindowIcon, std::string> decode_window_icon(
    std::span<const unsigned char> png);

// Title "TARVO Editor 1.5", maximized, the icon, no menu bar, the web view's
// own context menu suppressed; the shell's defaults otherwise.
ui::desktop::WindowSettings main_window_settings(ui::desktop::WindowIcon icon);

}  // namespace app

#endif  // APP_SHELL_MAIN_WINDOW_H_
