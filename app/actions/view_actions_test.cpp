/*
 * Runs the view actions on a standalone app state and checks the fields they change. Each test
 * creates its own state, since the expected numbers and codes follow from the start values (zoom
 * 80, theme 2, language "zh").
 */
#include "app/actions/view_actions.h"

#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

TEST(ViewActionsTest, ZoomStepsStopAtTheirLimits) {
  AppState state = AppState::create_standalone();
  auto zoom = [&] { return state.ui_state.peek().zoom; };
  auto set_zoom = [&](double z) { state.ui_state.update([z](UiState& s) { s.zoom = z; }); };

  // From the start value 80 up to the ceiling.
  double expected[] = {105, 130, 155, 180, 205, 230, 255, 280, 305, 330, 355, 380, 400, 400};
  // Twelve steps of 25 lead from 80 to 380; the thirteenth would reach 405 and stops at 400, and
  // the fourteenth shows that the limit holds.
  for (double e : expected) {
    zoom_in(state);
    // Whole numbers of this size are exact in a double, so plain equality works.
    EXPECT_EQ(zoom(), e);
  }
  // Only 10 below the limit: the step is shortened to fit, not refused.
  set_zoom(390);
  zoom_in(state);
  EXPECT_EQ(zoom(), 400);

  set_zoom(80);
  // 80 drops to 55 and 30; the next step would give 5 and is raised to 25, where it stays.
  for (double e : {55.0, 30.0, 25.0, 25.0}) {
    zoom_out(state);
    EXPECT_EQ(zoom(), e);
  }
  reset_zoom(state);
  EXPECT_EQ(zoom(), 100);
}

TEST(ViewActionsTest, TogglesAndModes) {
  AppState state = AppState::create_standalone();
  auto ui = [&] { return state.ui_state.peek(); };

  // Theme: the start value 2 is neither light (0) nor dark (1).
  toggle_theme(state);
  EXPECT_EQ(ui().theme, 0);
  toggle_theme(state);
  EXPECT_EQ(ui().theme, 1);
  toggle_theme(state);
  EXPECT_EQ(ui().theme, 0);

  toggle_language(state);
  EXPECT_EQ(ui().language, "en");
  toggle_language(state);
  EXPECT_EQ(ui().language, "zh");
  // A code that is neither of the two goes to "zh", not to "en".
  state.ui_state.update([](UiState& s) { s.language = "fr"; });
  toggle_language(state);
  EXPECT_EQ(ui().language, "zh");

  set_view_mode(state, 2);
  EXPECT_EQ(ui().view_mode, 2);

  toggle_sidebar(state);
  EXPECT_FALSE(ui().sidebar_visible);
  toggle_annotation_panel(state);
  EXPECT_TRUE(ui().annotation_panel_open);
  toggle_search_dialog(state);
  EXPECT_TRUE(ui().search_dialog_open);
  toggle_search_dialog(state);
  EXPECT_FALSE(ui().search_dialog_open);

  // Nothing else moved.
  UiState expected;
  // Language and search dialog need no line because the calls above brought them back to their
  // start values; a new call that leaves a field changed must be added here.
  expected.theme = 0;
  expected.view_mode = 2;
  expected.sidebar_visible = false;
  expected.annotation_panel_open = true;
  EXPECT_EQ(ui(), expected);
}

TEST(ViewActionsTest, CurrentLanguageFollowsTheUiState) {
  AppState state = AppState::create_standalone();
  EXPECT_EQ(current_language(state).text("undo"), pack_for_language("zh").text("undo"));
  // Guards the check above, which would also pass if both lookups merely returned the key.
  EXPECT_NE(current_language(state).text("undo"), "undo");
  toggle_language(state);
  EXPECT_EQ(current_language(state).text("ZOOM_IN_TOOLTIP"),
            pack_for_language("en").text("ZOOM_IN_TOOLTIP"));
}

}  // namespace
}  // namespace app
