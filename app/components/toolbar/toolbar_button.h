// ToolbarButton: one command button of the ribbon, an icon with an optional
// caption and a tooltip. It keeps no state and calls no action: what a
// click does is the handler its parent passes in.
#ifndef APP_COMPONENTS_TOOLBAR_TOOLBAR_BUTTON_H_
#define APP_COMPONENTS_TOOLBAR_TOOLBAR_BUTTON_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/callback.h"
#include "ui/event.h"
#include "ui/node.h"

namespace app {

enum class ButtonSize : std::uint8_t { kSmall, kMedium, kLarge };
enum class ButtonVariant : std::uint8_t { kDefault, kGhost, kPrimary };

struct ToolbarButtonProps {
  ui::Callback<const ui::Event&> onclick;
  std::string icon;
  std::string label;  // empty: icon only
  std::optional<bool> disabled;
  std::optional<bool> active;
  std::optional<std::string> tooltip;    // absent: an empty title
  std::optional<ButtonSize> size;        // absent: medium
  std::optional<ButtonVariant> variant;  // absent: default
  bool operator==(const ToolbarButtonProps&) const = default;
};

// "theme-dark" for the UI state's theme 1, "theme-light" for any other value.
std::string_view button_theme_class(std::uint8_t theme);

// The button's class: "toolbar-btn {size} {variant} {theme} {disabled}",
// where the variant part is "btn-primary" for primary, else "btn-active"
// while active, else "btn-ghost" or "btn-default"; the disabled part is
// "btn-disabled" or empty (so an enabled button's class ends in a space).
std::string toolbar_button_class(const ToolbarButtonProps& props, std::uint8_t theme);

// A "toolbar-btn-wrapper" div holding the button: its "btn-icon" span, then
// a "btn-label" span only when the label is not empty. Reads the theme of
// the UI state.
ui::Node ToolbarButton(const ToolbarButtonProps& props);

}  // namespace app

#endif  // APP_COMPONENTS_TOOLBAR_TOOLBAR_BUTTON_H_
