/*
 * Turns an icon, text keys and a function on the app state into toolbar buttons. Both plain
 * commands and tool toggles pass through command_props, which wraps the function as a click
 * handler and looks up the texts.
 */
#include "app/components/toolbar/ribbon_inputs.h"

#include <utility>

#include "app/components/toolbar/toolbar_commands.h"

namespace app {

// The handler owns copies of the state and the function and ignores the event.
ui::Callback<const ui::Event&> on_click(const AppState& state,
                                        std::function<void(const AppState&)> fn) {
  return ui::Callback<const ui::Event&>(
      [state, fn = std::move(fn)](const ui::Event&) { fn(state); });
}

ToolbarButtonProps command_props(const RibbonInputs& in, std::string icon,
                                 std::string_view label_key, std::string_view tooltip_key,
                                 std::function<void(const AppState&)> fn) {
  ToolbarButtonProps props;
  props.onclick = on_click(in.state, std::move(fn));
  props.icon = std::move(icon);
  if (!label_key.empty()) props.label = in.pack->text(label_key);
  // The pack must be set by now: it defaults to null and is not checked.
  props.tooltip = in.pack->text(tooltip_key);
  return props;
}

ui::Node toolbar_button(ToolbarButtonProps props) {
  return ui::component(ToolbarButton, std::move(props));
}

ui::Node tool_button(const RibbonInputs& in, DrawTool tool, std::string icon,
                     std::string_view label_key, std::string_view tooltip_key,
                     std::optional<ButtonSize> size) {
  // With no current tool the comparison is false, so no tool button is active.
  bool active = in.state.ui_state.with([tool](const UiState& s) { return s.current_tool == tool; });
  ToolbarButtonProps props = command_props(in, std::move(icon), label_key, tooltip_key,
                                           [tool](const AppState& s) { toggle_tool(s, tool); });
  props.active = active;
  props.size = size;
  return toolbar_button(std::move(props));
}

}  // namespace app
