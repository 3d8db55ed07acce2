// The view actions: each changes one field of the UI state and nothing
// else (no editor, no result).
#ifndef APP_ACTIONS_VIEW_ACTIONS_H_
#define APP_ACTIONS_VIEW_ACTIONS_H_

#include <cstdint>

#include "app/lang/language_pack.h"
#include "app/state/app_state.h"

namespace app {

inline constexpr double kZoomStep = 25.0;
inline constexpr double kZoomMin = 25.0;
inline constexpr double kZoomMax = 400.0;
inline constexpr double kZoomReset = 100.0;

// zoom + 25, at most 400.
void zoom_in(const AppState& state);
// zoom - 25, at least 25.
void zoom_out(const AppState& state);
// zoom = 100.
void reset_zoom(const AppState& state);
// theme = 1 when it was 0, else 0 (so the start value 2 gives 0).
void toggle_theme(const AppState& state);
// view_mode = mode (0, 1 or 2).
void set_view_mode(const AppState& state, std::uint8_t mode);
void toggle_sidebar(const AppState& state);
void toggle_annotation_panel(const AppState& state);
void toggle_search_dialog(const AppState& state);
// language = "en" when it is exactly "zh", else "zh".
void toggle_language(const AppState& state);

// The pack of the UI state's language: Chinese for exactly "zh", else
// English. Inside a render it subscribes the caller to the UI state.
const LanguagePack& current_language(const AppState& state);

}  // namespace app

#endif  // APP_ACTIONS_VIEW_ACTIONS_H_
