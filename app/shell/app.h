// App: the root component of the editor's window. Its root context,
// AppProps, is in app/state/app_props.h.
#ifndef APP_SHELL_APP_H_
#define APP_SHELL_APP_H_

#include <string_view>

#include "app/state/app_props.h"
#include "ui/node.h"

namespace app {

// The application stylesheet (app_style.css, embedded at build time).
std::string_view app_stylesheet();

// The root: AppProvider around the window layout, a "style" element with
// the stylesheet first, then the ribbon, the "main-content" row (sidebar,
// page viewer, annotation panel), the "status-bar-wrapper" and the dialog
// host. The root element's class is "app-container Light".
ui::Node App();

}  // namespace app

#endif  // APP_SHELL_APP_H_
