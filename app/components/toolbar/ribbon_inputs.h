// What one render of the ribbon hands to the builders of its tab contents,
// and the small builders of command buttons they share.
#ifndef APP_COMPONENTS_TOOLBAR_RIBBON_INPUTS_H_
#define APP_COMPONENTS_TOOLBAR_RIBBON_INPUTS_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/components/dialogs/unsaved_changes.h"
#include "app/components/toolbar/style_signals.h"
#include "app/components/toolbar/toolbar_button.h"
#include "app/lang/language_pack.h"
#include "app/state/app_state.h"
#include "app/state/draw_tool.h"
#include "ui/callback.h"
#include "ui/event.h"
#include "ui/node.h"

namespace app {

struct RibbonInputs {
  AppState state;
  const LanguagePack* pack = nullptr;
  std::uint64_t current_page = 0;
  std::uint64_t total_pages = 0;
  double zoom = 0;
  std::uint8_t theme = 0;
  std::uint8_t view_mode = 0;
  StyleSignals style;
  // Asks about unsaved changes before a document is opened over them.
  UnsavedChangesPrompt unsaved_changes;
};

// A click handler for a button's props, calling `fn` with the app state.
ui::Callback<const ui::Event&> on_click(const AppState& state,
                                        std::function<void(const AppState&)> fn);

// Props of a command button: `icon`, the pack's texts of `label_key` (an
// empty key gives no label) and `tooltip_key`, and a click calling `fn`;
// size and variant unset.
ToolbarButtonProps command_props(const RibbonInputs& in, std::string icon,
                                 std::string_view label_key, std::string_view tooltip_key,
                                 std::function<void(const AppState&)> fn);

// A ToolbarButton component with these props.
ui::Node toolbar_button(ToolbarButtonProps props);

// The button of a drawing tool: active while `tool` is the UI state's
// current tool (read here), and a click toggles it.
ui::Node tool_button(const RibbonInputs& in, DrawTool tool, std::string icon,
                     std::string_view label_key, std::string_view tooltip_key,
                     std::optional<ButtonSize> size = std::nullopt);

}  // namespace app

#endif  // APP_COMPONENTS_TOOLBAR_RIBBON_INPUTS_H_
