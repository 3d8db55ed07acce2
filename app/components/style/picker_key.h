// The key a picker of the style toolbar writes into the UI state's
// `open_dropdown` while its dropdown is open. Every picker makes its own,
// so the one shared text says which single dropdown is shown.
#ifndef APP_COMPONENTS_STYLE_PICKER_KEY_H_
#define APP_COMPONENTS_STYLE_PICKER_KEY_H_

#include <string>
#include <string_view>

namespace app {

// `prefix` followed by a new random version-4 UUID in hyphenated
// lower-case text ("color-picker-" or "dropdown-" then the UUID).
std::string new_picker_key(std::string_view prefix);

}  // namespace app

#endif  // APP_COMPONENTS_STYLE_PICKER_KEY_H_
