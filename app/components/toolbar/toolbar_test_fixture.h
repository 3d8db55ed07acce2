// Test fixture of the ribbon: the Toolbar mounted on the in-memory DOM with
// its own app state (and, when given, the program's arguments), the user
// identity kept in a private folder, and finders for the ribbon's buttons.
#ifndef APP_COMPONENTS_TOOLBAR_TOOLBAR_TEST_FIXTURE_H_
#define APP_COMPONENTS_TOOLBAR_TOOLBAR_TEST_FIXTURE_H_

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/components/toolbar/toolbar.h"
#include "app/state/app_props.h"
#include "app/state/app_state.h"
#include "platform/testing/scoped_env.h"
#include "ui/testing/test_app.h"

namespace app::testing {

class ToolbarFixture : public ::testing::Test {
 protected:
  ToolbarFixture() : env_("XDG_STATE_HOME", state_home_.path().string()) {}

  // Mounts the Toolbar; `args` become the AppProps context when given.
  void mount(std::optional<std::vector<std::string>> args = std::nullopt) {
    app_.runtime().provide(state_);
    if (args) app_.runtime().provide(AppProps{*args});
    app_.mount(ui::component(Toolbar));
    ASSERT_TRUE(app_.failures().empty());
  }

  std::string cls(ui::NodeId id) { return app_.dom().attr(id, "class").value_or(""); }

  // The <button> whose title is `title` (the pack's tooltip text).
  std::optional<ui::NodeId> button_titled(const std::string& title) {
    for (ui::NodeId id : app_.dom().find_tag("button")) {
      if (app_.dom().attr(id, "title") == title) return id;
    }
    return std::nullopt;
  }

  // Clicks the button titled `title`; fails the test when there is none.
  void click_titled(const std::string& title) {
    auto id = button_titled(title);
    ASSERT_TRUE(id.has_value()) << title;
    app_.click(*id);
  }

  // The tab button whose caption is `caption`.
  std::optional<ui::NodeId> tab(const std::string& caption) {
    for (ui::NodeId id : app_.dom().find_class("toolbar-tab")) {
      if (app_.dom().node(id).children.empty()) continue;
      ui::NodeId first = app_.dom().node(id).children.front();
      if (app_.dom().node(first).is_text && app_.dom().node(first).text == caption) return id;
    }
    return std::nullopt;
  }

  UiState ui() { return state_.ui_state.peek(); }

  platform::testing::TempDir state_home_;
  platform::testing::ScopedEnv env_;
  AppState state_ = AppState::create_standalone();
  ui::testing::TestApp app_;
};

}  // namespace app::testing

#endif  // APP_COMPONENTS_TOOLBAR_TOOLBAR_TEST_FIXTURE_H_
