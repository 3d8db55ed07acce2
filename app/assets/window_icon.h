// The window icon's bytes: an RGBA PNG stored in the program
// (window_icon.png, embedded at build time). Below the shell, which decodes
// it for the window, and the status bar, which installs it with the
// file-type association.
#ifndef APP_ASSETS_WINDOW_ICON_H_
#define APP_ASSETS_WINDOW_ICON_H_

#include <span>

namespace app {

// The bytes of the embedded icon PNG.
std::span<const unsigned char> embedded_icon_png();

}  // namespace app

#endif  // APP_ASSETS_WINDOW_ICON_H_
