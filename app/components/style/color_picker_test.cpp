/*
 * Mounts the colour picker in a test app over a standalone app state, drives it with clicks and
 * typed text, and checks what comes out. Results are read in four places: the page, the value
 * signal, the list of reported colours and the shared `open_dropdown` key. The fixture ties these
 * together for the tests that need a mounted picker. The rules for typed text and for the recent
 * list are plain functions, so their tests call them directly without mounting anything.
 */
#include "app/components/style/color_picker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/components/style/style_lists.h"
#include "app/components/testing/app_state_host.h"
#include "app/state/app_state.h"
#include "ui/testing/test_app.h"

namespace app {
namespace {

using testing::class_of;
using testing::host_with;
using testing::only;
using ui::testing::TestApp;

// One mounted picker with everything it writes to. Members are destroyed in reverse order, so `t`
// goes first, while the state, the signal and the list used by its picker still exist. Keep `t`
// last when adding members.
struct PickerFixture {
  AppState state = AppState::create_standalone();
  ui::Signal<std::string> value;
  std::vector<std::string> reported;
  TestApp t;

  PickerFixture(std::vector<ColorEntry> colors, std::string start, bool show_transparent) {
    // The signal must be in place before mounting, because the props take it from `value`. Tests
    // then see the picker's writes through the same member.
    value = ui::Signal<std::string>::standalone(std::move(start));
    // The callback captures `this`, so a fixture must stay where it was built and not be copied or
    // moved.
    ui::Callback<std::string> on_change([this](std::string c) { reported.push_back(c); });
    t.mount(host_with(state, ui::component(AdvancedColorPicker,
                                           AdvancedColorPickerProps{std::move(colors), value,
                                                                    "stroke_color",
                                                                    show_transparent, on_change})));
  }
  std::string open_dropdown() { return state.ui_state.peek().open_dropdown; }
};

// Walks through one full round: open, choose a swatch, then close twice without choosing. The
// trigger's node id is looked up once and used to the end, so the test also relies on that node
// surviving each render.
TEST(AdvancedColorPicker, OpensChoosesAndCloses) {
  PickerFixture f(stroke_palette(), "#3B82F6", false);
  ui::NodeId trigger = only(f.t, "color-picker-trigger");
  EXPECT_EQ(class_of(f.t, trigger), "color-picker-trigger");
  EXPECT_EQ(f.t.dom().style(trigger, "--picker-color"), "#3B82F6");
  EXPECT_EQ(f.t.dom().attr(trigger, "title"), "stroke_color");
  EXPECT_TRUE(f.t.dom().find_class("color-dropdown").empty());

  f.t.click(trigger);
  EXPECT_TRUE(f.open_dropdown().starts_with("color-picker-"));
  // 36 is the length of a hyphenated UUID: 32 hexadecimal digits and 4 hyphens.
  EXPECT_EQ(f.open_dropdown().size(), std::string("color-picker-").size() + 36);
  only(f.t, "color-dropdown-overlay");
  // Just two sections appear, since no colour has been added yet; the recent colours get a title
  // of their own between these two once there is one.
  EXPECT_EQ(testing::texts_of(f.t, "color-section-title"),
            (std::vector<std::string>{"主题颜色", "自定义颜色"}));
  auto swatches = f.t.dom().find_class("color-option");
  ASSERT_EQ(swatches.size(), 10u);
  // The palette stores the text key "red"; the tooltip shows it translated by the language pack.
  EXPECT_EQ(f.t.dom().attr(swatches[0], "title"), "红色");
  EXPECT_EQ(f.t.dom().style(swatches[0], "--color-option"), "#EF4444");
  // Only the entry equal to the value is marked.
  EXPECT_EQ(f.t.dom().find_class("selected"), std::vector<ui::NodeId>{swatches[4]});
  EXPECT_TRUE(f.t.dom().find_class("color-transparent-btn").empty());

  // Index 8 of the stroke palette is black, "#000000".
  f.t.click(swatches[8]);
  EXPECT_EQ(f.value.peek(), "#000000");
  EXPECT_EQ(f.reported, std::vector<std::string>{"#000000"});
  EXPECT_EQ(f.open_dropdown(), "");
  EXPECT_TRUE(f.t.dom().find_class("color-dropdown").empty());
  EXPECT_EQ(f.t.dom().style(trigger, "--picker-color"), "#000000");

  // Trigger twice, and the overlay: both close without a choice.
  f.t.click(trigger);
  // The key is still the picker's own at this second click, so the click clears it instead of
  // setting it again.
  f.t.click(trigger);
  EXPECT_EQ(f.open_dropdown(), "");
  f.t.click(trigger);
  f.t.click(only(f.t, "color-dropdown-overlay"));
  EXPECT_EQ(f.open_dropdown(), "");
  EXPECT_TRUE(f.t.dom().find_class("color-dropdown").empty());
  // The one report is from the swatch chosen earlier; closing by trigger or overlay added none.
  EXPECT_EQ(f.reported.size(), 1u);
  EXPECT_TRUE(f.t.failures().empty());
}

// Starts from a real fill colour, so that "transparent" can only come from the click on the
// no-fill button.
TEST(AdvancedColorPicker, TransparentShowsTheCheckerboardAndTheNoFillButton) {
  PickerFixture f(fill_palette(), "#FEE2E2", true);
  f.t.click(only(f.t, "color-picker-trigger"));
  f.t.click(only(f.t, "color-transparent-btn"));
  EXPECT_EQ(f.value.peek(), "transparent");
  EXPECT_EQ(f.reported, std::vector<std::string>{"transparent"});
  ui::NodeId trigger = only(f.t, "color-picker-trigger");
  EXPECT_EQ(class_of(f.t, trigger), "color-picker-trigger transparent-bg");
  // With no colour to show, the property is absent altogether rather than set to "transparent";
  // the extra class carries the look.
  EXPECT_EQ(f.t.dom().style(trigger, "--picker-color"), std::nullopt);

  f.t.click(trigger);
  auto swatches = f.t.dom().find_class("color-option");
  ASSERT_EQ(swatches.size(), 8u);
  // The first fill entry has the value "transparent", so it is marked by the same equality as
  // other swatches.
  EXPECT_EQ(class_of(f.t, swatches[0]), "color-option selected");
  EXPECT_EQ(f.t.dom().text(only(f.t, "color-transparent-btn")), "无填充");
}

// The palette holds "#EF4444". Marking a swatch compares the texts exactly, unlike adding a recent
// colour, which ignores case.
TEST(AdvancedColorPicker, LowerCaseValueMarksNoSwatch) {
  PickerFixture f(stroke_palette(), "#ef4444", false);
  f.t.click(only(f.t, "color-picker-trigger"));
  EXPECT_TRUE(f.t.dom().find_class("selected").empty());
}

TEST(AdvancedColorPicker, TextEntryRule) {
  struct Case {
    const char* typed;
    std::optional<std::string> stored;
  };
  // Length decides first: "#ff88001" has 8 bytes and is ignored. "ff8800" and "#ff880" both have 6
  // bytes, but only the one without "#" gets it added. "red" shows that the text is not checked
  // for being a colour, and "" that an empty entry is stored, which differs from nothing.
  const Case cases[] = {
      {"ff8800", "#ff8800"}, {"#ff8800", "#ff8800"}, {"#ff880", "#ff880"},
      {"#ff88001", std::nullopt}, {"red", "red"}, {"", ""}, {"abcdefgh", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(custom_color_from_input(c.typed), c.stored) << c.typed;
}

// Covers duplicates, numbering and the size limit in one growing list.
TEST(AdvancedColorPicker, AddingKeepsTwelveNewestAndIgnoresCase) {
  std::vector<ColorEntry> recent;
  recent = add_recent_color(recent, "#FF8800", "自定义颜色");
  recent = add_recent_color(recent, "#ff8800", "自定义颜色");
  ASSERT_EQ(recent.size(), 1u);
  // The second add found the same colour in other letters, so the first spelling and its number
  // stay.
  EXPECT_EQ(recent[0], (ColorEntry{"#FF8800", "自定义颜色 1"}));
  // Adds twelve colours to the one already there. The first (10) finds size 1 and is named 2; the
  // last (21) finds size 12, is named 13 and pushes the oldest entry out. Starting at 10 keeps
  // each text at seven characters.
  for (int i = 10; i < 22; ++i) recent = add_recent_color(recent, "#0000" + std::to_string(i), "自定义颜色");
  ASSERT_EQ(recent.size(), 12u);
  EXPECT_EQ(recent.front(), (ColorEntry{"#000021", "自定义颜色 13"}));
  EXPECT_EQ(recent.back().value, "#000010");  // "#FF8800" fell out
  // The former size is 12 again, so the number is 13 again: once the list is full, it no longer
  // grows.
  recent = add_recent_color(recent, "#123456", "自定义颜色");
  EXPECT_EQ(recent.front().name, "自定义颜色 13");
}

// Follows a custom colour from the text box through the add button to its chip in the reopened
// dropdown.
TEST(AdvancedColorPicker, AddButtonChoosesAndRemembersTheCustomColour) {
  PickerFixture f(stroke_palette(), "#3B82F6", false);
  ui::NodeId trigger = only(f.t, "color-picker-trigger");
  f.t.click(trigger);
  f.t.type_text(only(f.t, "color-text-input"), "ff8800");
  // The hex input shows the stored text, so the "#" put in front is already visible before
  // anything is added.
  EXPECT_EQ(f.t.dom().value(only(f.t, "color-hex-input")), "#ff8800");
  f.t.click(only(f.t, "color-add-btn"));
  EXPECT_EQ(f.value.peek(), "#ff8800");
  EXPECT_EQ(f.reported, std::vector<std::string>{"#ff8800"});
  // The add rule leaves the key to the open-sync effect, which releases it.
  EXPECT_EQ(f.open_dropdown(), "");
  EXPECT_TRUE(f.t.dom().find_class("color-dropdown").empty());

  // A single click reopens the dropdown, which shows that adding also withdrew the picker's own
  // wish to be open.
  f.t.click(trigger);
  auto titles = testing::texts_of(f.t, "color-section-title");
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_EQ(titles[1], "最近使用的颜色");
  auto recent = f.t.dom().find_class("custom-colors");
  ASSERT_EQ(recent.size(), 1u);
  // The container must hold exactly one chip before its first child is read below.
  ASSERT_EQ(f.t.dom().node(recent[0]).children.size(), 1u);
  ui::NodeId chip = f.t.dom().node(recent[0]).children[0];
  EXPECT_EQ(f.t.dom().attr(chip, "title"), "自定义颜色 1");
  // The chip is marked because its stored text, "#ff8800", equals the value written by the add.
  EXPECT_EQ(class_of(f.t, chip), "color-option selected");
}

}  // namespace
}  // namespace app
