/*
 * Checks the ribbon's buttons at two levels: the class string directly through its function, and
 * the rendered toolbar, tab and upload buttons by mounting them in a test app. The mounted tests
 * share one application state and one click counter, so the expected counts carry over from one
 * mount to the next within a test.
 */
#include "app/components/toolbar/toolbar_button.h"

#include <gtest/gtest.h>

#include <string>

#include "app/components/toolbar/file_upload_button.h"
#include "app/components/toolbar/tab_button.h"
#include "app/state/app_state.h"
#include "ui/testing/test_app.h"

namespace app {
namespace {

TEST(ToolbarButtonTest, ClassIsSizeVariantThemeAndDisabled) {
  struct Case {
    std::optional<ButtonSize> size;
    std::optional<ButtonVariant> variant;
    std::optional<bool> active, disabled;
    std::uint8_t theme;
    const char* want;
  };
  using S = ButtonSize;
  using V = ButtonVariant;
  // Themes 0, 2 and 3 all have to come out light, as only 1 is dark. The rows also pin the
  // precedence: active replaces ghost and default but not primary, and an explicit false gives the
  // same classes as an absent flag.
  const Case cases[] = {
      {{}, {}, {}, {}, 2, "toolbar-btn btn-md btn-default theme-light "},
      {S::kSmall, V::kGhost, true, true, 1,
       "toolbar-btn btn-sm btn-active theme-dark btn-disabled"},
      {S::kLarge, V::kPrimary, true, {}, 0, "toolbar-btn btn-lg btn-primary theme-light "},
      {S::kMedium, V::kGhost, false, false, 0, "toolbar-btn btn-md btn-ghost theme-light "},
      {{}, V::kDefault, true, {}, 1, "toolbar-btn btn-md btn-active theme-dark "},
      {{}, {}, {}, true, 3, "toolbar-btn btn-md btn-default theme-light btn-disabled"},
  };
  for (const Case& c : cases) {
    ToolbarButtonProps p;
    p.size = c.size;
    p.variant = c.variant;
    p.active = c.active;
    p.disabled = c.disabled;
    EXPECT_EQ(toolbar_button_class(p, c.theme), c.want);
  }
}

class ButtonsTest : public ::testing::Test {
 protected:
  // The state is provided before a test mounts anything, because the components look it up in
  // their context when they render.
  ButtonsTest() { app_.runtime().provide(state_); }
  void mount(ui::Node node) {
    app_.mount(std::move(node));
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(app_.failures().empty());
  }
  // Using at(0) makes a missing element throw instead of reading past the end of the result.
  ui::NodeId first(std::string_view tag) { return app_.dom().find_tag(tag).at(0); }

  AppState state_ = AppState::create_standalone();
  ui::testing::TestApp app_;
  int clicks_ = 0;
  ui::Callback<const ui::Event&> count_{[this](const ui::Event&) { ++clicks_; }};
};

TEST_F(ButtonsTest, ToolbarButtonShowsIconLabelAndTitle) {
  ToolbarButtonProps p;
  p.onclick = count_;
  p.icon = "\u25C0";
  mount(ui::component(ToolbarButton, p));
  ui::NodeId button = first("button");
  // The parent's markup is compared so that the wrapper is covered too. It also shows the
  // defaults: an empty title, no label span and the space that ends the class.
  EXPECT_EQ(app_.dom().outer_html(app_.dom().node(button).parent),
            "<div class=\"toolbar-btn-wrapper\"><button class=\"toolbar-btn btn-md btn-default "
            "theme-light \" title=\"\"><span class=\"btn-icon\">\u25C0</span></button></div>");
  app_.click(button);
  EXPECT_EQ(clicks_, 1);

  // The angle brackets check that a label is shown as text and not taken as markup.
  p.label = "Add <Page>";
  p.tooltip = "tip";
  p.disabled = true;
  mount(ui::component(ToolbarButton, p));
  // Mounting again renders a new button, so its node is looked up afresh.
  button = first("button");
  EXPECT_EQ(app_.dom().attr(button, "title"), "tip");
  EXPECT_TRUE(app_.dom().attr(button, "disabled").has_value());
  ASSERT_EQ(app_.dom().find_class("btn-label").size(), 1u);
  EXPECT_EQ(app_.dom().text(app_.dom().find_class("btn-label")[0]), "Add <Page>");
  app_.click(button);
  EXPECT_EQ(clicks_, 1);  // a disabled button takes no click
}

TEST_F(ButtonsTest, TabButtonShowsItsStateAndIndicator) {
  mount(ui::component(TabButton, TabButtonProps{true, count_, ui::text("Home")}));
  ui::NodeId tab = first("button");
  // Pins the order inside an active tab: the caption first, then the empty indicator.
  EXPECT_EQ(app_.dom().outer_html(tab),
            "<button class=\"toolbar-tab theme-light tab-active\">Home<div "
            "class=\"tab-indicator\"></div></button>");
  app_.click(tab);
  EXPECT_EQ(clicks_, 1);

  // The theme changes before the second mount, so that render has to show the dark class, and the
  // inactive tab has to lack the indicator.
  state_.ui_state.update([](UiState& s) { s.theme = 1; });
  mount(ui::component(TabButton, TabButtonProps{false, count_, ui::text("View")}));
  EXPECT_EQ(app_.dom().outer_html(first("button")),
            "<button class=\"toolbar-tab theme-dark tab-inactive\">View</button>");
}

TEST_F(ButtonsTest, FileUploadButtonHandsOverTheChosenFilesBytes) {
  std::vector<std::vector<std::uint8_t>> got;
  ui::Callback<std::vector<std::uint8_t>> on_file(
      [&got](std::vector<std::uint8_t> bytes) { got.push_back(std::move(bytes)); });
  mount(ui::component(FileUploadButton, FileUploadButtonProps{"Pick", on_file}));
  EXPECT_EQ(app_.dom().text(first("label")), "\U0001F4C2Pick");

  ui::NodeId input = first("input");
  // The length is given because the data contains a zero byte: without it the string would end
  // after four bytes instead of six, and the comparison below would not cover the rest.
  std::string bytes("PK\x03\x04\0\xff", 6);
  app_.choose_files(input, {{ui::FileInfo{"a.ofd", 6, ""}, bytes}});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], std::vector<std::uint8_t>(bytes.begin(), bytes.end()));

  // A cancelled chooser and a failed read call nothing.
  app_.choose_files(input, {});
  app_.choose_files(input, {{ui::FileInfo{"b.ofd", 3, ""}, std::nullopt}});
  // The count still stands at one, from the successful choice above.
  EXPECT_EQ(got.size(), 1u);
}

}  // namespace
}  // namespace app
