// Which addresses a click on a link may hand to the system's browser. The
// web view itself never leaves the program's page; a link the user clicks
// to a web site opens in the browser instead, and nothing else does (no
// file:, data:, javascript: or custom schemes, no script-made navigation).
#ifndef UI_DESKTOP_EXTERNAL_LINK_H_
#define UI_DESKTOP_EXTERNAL_LINK_H_

#include <string_view>

namespace ui::desktop {

// Whether `uri` is an http or https address with a host.
bool is_web_address(std::string_view uri);

}  // namespace ui::desktop

#endif  // UI_DESKTOP_EXTERNAL_LINK_H_
