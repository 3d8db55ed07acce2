// App: the root component of the editor's window, and AppProps, the root
// context with the program's command-line arguments.
#ifndef APP_SHELL_APP_H_
#define APP_SHELL_APP_H_

#include <string>
#include <string_view>
#include <vector>

#include "ui/node.h"

namespace app {

// The process arguments in order: [0] the program path, [1] (when present)
// a file to open at start. Provided once at launch; the ribbon reads it.
struct AppProps {
  std::vector<std::string> args;
};

// The application stylesheet (app_style.css, embedded at build time).
std::string_view app_stylesheet();

// The root: AppProvider around the window layout, a "style" element with
// the stylesheet first, then the ribbon, the "main-content" row (sidebar,
// page viewer, annotation panel), the "status-bar-wrapper" and the dialog
// host. The root element's class is "app-container Light".
ui::Node App();

}  // namespace app

#endif  // APP_SHELL_APP_H_
