// WindowSettings: how the desktop host sets up its main window before the
// page is shown (title, maximized state, icon pixels, menu bar, whether the
// web view's own context menu is suppressed).
#ifndef UI_DESKTOP_WINDOW_SETTINGS_H_
#define UI_DESKTOP_WINDOW_SETTINGS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui::desktop {

// A window icon as straight (not premultiplied) RGBA pixels, 8 bits per
// channel, rows top to bottom without padding: rgba.size() == width*height*4.
struct WindowIcon {
  std::vector<std::uint8_t> rgba;
  int width = 0;
  int height = 0;
};

struct WindowSettings {
  std::string title;
  bool maximized = false;
  // Size of the window when it is not maximized.
  int width = 1280;
  int height = 800;
  std::optional<WindowIcon> icon;
  // GTK windows carry no menu bar unless one is added; kept so callers state
  // what they expect and a host that would add one honours it.
  bool menu_bar = false;
  // The web view's own menu (reload, inspect, ...) never appears; the page's
  // contextmenu listeners still run, so a program can show its own menu.
  bool suppress_context_menu = true;
};

// Whether the icon's pixel buffer matches its size (and the size is usable).
inline bool icon_is_valid(const WindowIcon& icon) {
  return icon.width > 0 && icon.height > 0 &&
         icon.rgba.size() ==
             static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height) * 4;
}

}  // namespace ui::desktop

#endif  // UI_DESKTOP_WINDOW_SETTINGS_H_
