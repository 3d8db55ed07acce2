// The page bridge (bridge.js beside this folder), embedded at build time.
#ifndef UI_DESKTOP_INTERNAL_BRIDGE_SCRIPT_H_
#define UI_DESKTOP_INTERNAL_BRIDGE_SCRIPT_H_

#include <string_view>

namespace ui::desktop {

extern const std::string_view kBridgeScript;

}  // namespace ui::desktop

#endif  // UI_DESKTOP_INTERNAL_BRIDGE_SCRIPT_H_
