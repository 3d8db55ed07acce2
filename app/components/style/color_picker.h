// AdvancedColorPicker: the colour control of the style toolbar. A square
// trigger in the current colour opens a dropdown with the theme palette, the
// colours the user added (newest first, at most 12), a custom-colour entry
// and, for fills, a no-fill button. Choosing writes the value signal, tells
// the owner and closes the dropdown.
//
// All pickers share the UI state's `open_dropdown`: a dropdown is shown
// exactly while that text holds the picker's own key, so opening one closes
// every other. A picker whose key was taken by another keeps its own wish
// to be open, so its next trigger click only withdraws that wish and the
// click after opens it again.
#ifndef APP_COMPONENTS_STYLE_COLOR_PICKER_H_
#define APP_COMPONENTS_STYLE_COLOR_PICKER_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/components/style/style_lists.h"
#include "ui/callback.h"
#include "ui/node.h"
#include "ui/signal.h"

namespace app {

inline constexpr std::size_t kMaxRecentColors = 12;

struct AdvancedColorPickerProps {
  std::vector<ColorEntry> colors;
  ui::Signal<std::string> value;
  std::string label;  // the trigger's tooltip
  bool show_transparent = false;
  std::optional<ui::Callback<std::string>> on_change;
  bool operator==(const AdvancedColorPickerProps&) const = default;
};

ui::Node AdvancedColorPicker(const AdvancedColorPickerProps& props);

// The custom-colour text after the user typed `typed` into the text box, or
// nothing when the typed text is ignored (longer than 7 bytes). Six bytes
// without "#" get one in front; anything else up to 7 bytes is kept as typed.
std::optional<std::string> custom_color_from_input(std::string_view typed);

// `recent` after adding `color`: unchanged when it already holds the colour
// (letters compared without case), else the entry named "`name` N" (N the
// former size plus one; `name` is the custom colour's text in the language
// of the moment) in front, the oldest dropped beyond 12.
std::vector<ColorEntry> add_recent_color(std::vector<ColorEntry> recent, const std::string& color,
                                         std::string_view name);

}  // namespace app

#endif  // APP_COMPONENTS_STYLE_COLOR_PICKER_H_
