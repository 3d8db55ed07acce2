/*
 * Changes the view settings in the UI state, one update call per action. The zoom steps and
 * toggles work out the new value from the old one inside that call, and current_language turns the
 * stored language code into its text pack.
 */
#include "app/actions/view_actions.h"

#include <algorithm>

namespace app {

void zoom_in(const AppState& state) {
  // 380 + 25 = 405 is cut to 400, and a step back down then gives 375, so steps do not always
  // retrace themselves.
  state.ui_state.update([](UiState& s) { s.zoom = std::min(s.zoom + kZoomStep, kZoomMax); });
}

void zoom_out(const AppState& state) {
  // 30 - 25 = 5 is raised to 25.
  state.ui_state.update([](UiState& s) { s.zoom = std::max(s.zoom - kZoomStep, kZoomMin); });
}

void reset_zoom(const AppState& state) {
  state.ui_state.update([](UiState& s) { s.zoom = kZoomReset; });
}

void toggle_theme(const AppState& state) {
  state.ui_state.update([](UiState& s) { s.theme = s.theme == 0 ? 1 : 0; });
}

void set_view_mode(const AppState& state, std::uint8_t mode) {
  state.ui_state.update([mode](UiState& s) { s.view_mode = mode; });
}

void toggle_sidebar(const AppState& state) {
  state.ui_state.update([](UiState& s) { s.sidebar_visible = !s.sidebar_visible; });
}

void toggle_annotation_panel(const AppState& state) {
  state.ui_state.update([](UiState& s) { s.annotation_panel_open = !s.annotation_panel_open; });
}

void toggle_search_dialog(const AppState& state) {
  state.ui_state.update([](UiState& s) { s.search_dialog_open = !s.search_dialog_open; });
}

void toggle_language(const AppState& state) {
  state.ui_state.update([](UiState& s) { s.language = s.language == "zh" ? "en" : "zh"; });
}

const LanguagePack& current_language(const AppState& state) {
  return state.ui_state.with(
      [](const UiState& s) -> const LanguagePack& { return pack_for_language(s.language); });
}

}  // namespace app
