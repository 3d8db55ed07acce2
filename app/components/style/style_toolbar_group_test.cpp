/*
 * Drives the ribbon's style section with simulated clicks, typing and tool changes, and checks
 * both the element tree and the values written back. The fixture mounts the component below its
 * own AppState, with six standalone signals as its props. Input travels through the component into
 * those signals, where the tests read it with peek. The current tool and the key of the open
 * dropdown sit in the UI state instead, so the tests set the one and watch the other there. A
 * value set directly on a signal needs a flush before the tree is read.
 */
#include "app/components/style/style_toolbar_group.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/components/testing/app_state_host.h"
#include "app/state/app_state.h"
#include "ui/testing/test_app.h"

namespace app {
namespace {

using testing::class_of;
using testing::host_with;
using testing::only;
using testing::texts_of;
using ui::testing::TestApp;

// The ribbon's six style signals, filled from a draw style.
struct StyleSignals {
  // The initializers are positional and must follow the member order of the props. Stroke width,
  // font size and opacity are all doubles, so swapping two of them would still compile.
  explicit StyleSignals(const DrawStyle& s = {})
      : props{ui::Signal<std::string>::standalone(s.stroke_color),
              ui::Signal<std::optional<std::string>>::standalone(s.fill_color),
              ui::Signal<double>::standalone(s.stroke_width),
              ui::Signal<std::string>::standalone(s.font_family),
              ui::Signal<double>::standalone(s.font_size),
              ui::Signal<double>::standalone(s.opacity)} {}
  StyleToolbarGroupProps props;
};

// The members are used by the constructor body and depend on their order: `t` comes last, so it is
// destroyed first, while the state and the signals its tree uses still exist.
struct GroupFixture {
  explicit GroupFixture(const DrawStyle& s = {}) : style(s) {
    t.mount(host_with(state, ui::component(StyleToolbarGroup, style.props)));
  }
  // Sets the tool in the UI state without a click, then flushes so that the next lookup sees the
  // new tree. An empty optional means that no tool is chosen.
  void choose_tool(std::optional<DrawTool> tool) {
    state.ui_state.update([&](UiState& u) { u.current_tool = tool; });
    t.runtime().flush();
  }
  std::string open_dropdown() { return state.ui_state.peek().open_dropdown; }
  // In document order: index 0 is the stroke colour, index 1 the fill.
  std::vector<ui::NodeId> color_triggers() { return t.dom().find_class("color-picker-trigger"); }
  // Index 0 is the line width. The font family (1) and font size (2) exist only while the text
  // tool is chosen, so look them up after choosing it.
  std::vector<ui::NodeId> dropdown_triggers() { return t.dom().find_class("dropdown-trigger"); }

  AppState state = AppState::create_standalone();
  StyleSignals style;
  TestApp t;
};

TEST(StyleToolbarGroup, DefaultStyleTree) {
  GroupFixture f;
  ui::NodeId group = only(f.t, "style-toolbar-group");
  EXPECT_EQ(texts_of(f.t, "style-label"),
            (std::vector<std::string>{"线条", "填充", "线宽", "透明度"}));
  EXPECT_EQ(f.t.dom().find_class("style-divider").size(), 2u);
  auto triggers = f.color_triggers();
  ASSERT_EQ(triggers.size(), 2u);
  EXPECT_EQ(f.t.dom().style(triggers[0], "--picker-color"), "#FF0000");
  EXPECT_EQ(f.t.dom().attr(triggers[0], "title"), "线条颜色");
  EXPECT_EQ(f.t.dom().attr(triggers[1], "title"), "填充颜色");
  EXPECT_EQ(class_of(f.t, triggers[1]), "color-picker-trigger transparent-bg");
  EXPECT_EQ(texts_of(f.t, "dropdown-selected"), std::vector<std::string>{"1.5"});

  ui::NodeId opacity = only(f.t, "opacity-item");
  EXPECT_EQ(class_of(f.t, opacity), "style-item opacity-item");
  // The opacity item is hidden but still in the tree, which is why its label counts among the four
  // above.
  EXPECT_EQ(f.t.dom().attr(opacity, "style"), "display: none;");
  ui::NodeId slider = only(f.t, "opacity-slider");
  EXPECT_EQ(f.t.dom().attr(slider, "type"), "range");
  EXPECT_EQ(f.t.dom().attr(slider, "min"), "0");
  EXPECT_EQ(f.t.dom().attr(slider, "max"), "100");
  EXPECT_EQ(f.t.dom().attr(slider, "step"), "1");
  EXPECT_EQ(f.t.dom().value(slider), "100");
  EXPECT_EQ(f.t.dom().text(only(f.t, "opacity-value")), "100%");

  // The default red is not in the stroke palette: nothing is marked.
  f.t.click(f.color_triggers()[0]);
  EXPECT_TRUE(f.t.dom().find_class("selected").empty());
  // Four labelled items and two dividers make six, so the open picker adds no direct child to the
  // group.
  EXPECT_EQ(f.t.dom().node(group).children.size(), 6u);
  EXPECT_TRUE(f.t.failures().empty());
}

TEST(StyleToolbarGroup, TextToolAddsFontControlsAndLeavingRemovesThem) {
  GroupFixture f;
  f.choose_tool(DrawTool::kText);
  EXPECT_EQ(texts_of(f.t, "style-label"),
            (std::vector<std::string>{"线条", "填充", "线宽", "字体", "字号", "透明度"}));
  EXPECT_EQ(texts_of(f.t, "dropdown-selected"),
            (std::vector<std::string>{"1.5", "微软雅黑", "12"}));
  EXPECT_EQ(f.t.dom().find_class("style-divider").size(), 3u);

  f.t.click(f.dropdown_triggers()[2]);
  auto sizes = f.t.dom().find_class("dropdown-item");
  // Stops the test on a wrong count, because the lines below index into the list.
  ASSERT_EQ(sizes.size(), 14u);
  // Entry 4 is the default size 12 that the trigger shows; entry 5, clicked next, is 14.
  EXPECT_EQ(class_of(f.t, sizes[4]), "dropdown-item selected");
  f.t.click(sizes[5]);
  EXPECT_EQ(f.style.props.font_size.peek(), 14.0);

  f.t.click(f.dropdown_triggers()[1]);
  f.t.click(f.t.dom().find_class("dropdown-item")[2]);
  // The signal holds the font's stored name, not its caption: the default reads "微软雅黑" on the
  // trigger but is "Microsoft YaHei" in the signal.
  EXPECT_EQ(f.style.props.font_family.peek(), "SimHei");

  // Leaving the text tool with the font menu open removes the menu; the key
  // stays until another picker writes its own.
  f.t.click(f.dropdown_triggers()[1]);
  std::string font_key = f.open_dropdown();
  // With an empty key, the comparison after the tool change could pass without any menu having
  // been open.
  ASSERT_FALSE(font_key.empty());
  f.choose_tool(DrawTool::kRectangle);
  EXPECT_TRUE(f.t.dom().find_class("dropdown-menu").empty());
  EXPECT_EQ(f.dropdown_triggers().size(), 1u);
  EXPECT_EQ(f.open_dropdown(), font_key);
  f.choose_tool(std::nullopt);
  EXPECT_EQ(texts_of(f.t, "style-label").size(), 4u);
}

TEST(StyleToolbarGroup, FontOutsideTheListBecomesTheFirstEntry) {
  DrawStyle s;
  s.font_family = "Comic Sans";
  GroupFixture f(s);
  // Nothing is clicked or flushed before this check: mounting alone has to replace the unknown
  // name in the signal.
  EXPECT_EQ(f.style.props.font_family.peek(), "Microsoft YaHei");
}

TEST(StyleToolbarGroup, FillPickerWritesTheOptionalFill) {
  GroupFixture f;
  f.t.click(f.color_triggers()[1]);
  f.t.click(f.t.dom().find_class("color-option")[3]);
  EXPECT_EQ(f.style.props.fill_color.peek(), "#D1FAE5");
  // This click has to open the picker again, so choosing a colour must have closed it.
  f.t.click(f.color_triggers()[1]);
  f.t.click(only(f.t, "color-transparent-btn"));
  EXPECT_EQ(f.style.props.fill_color.peek(), std::nullopt);
  EXPECT_EQ(class_of(f.t, f.color_triggers()[1]), "color-picker-trigger transparent-bg");

  f.t.click(f.color_triggers()[0]);
  // The lookup covers the whole tree, so index 4 is a stroke colour only because the fill picker
  // has closed by now.
  f.t.click(f.t.dom().find_class("color-option")[4]);
  EXPECT_EQ(f.style.props.stroke_color.peek(), "#3B82F6");
}

TEST(StyleToolbarGroup, OnlyOnePickerIsOpenAndAStolenKeyCostsOneClick) {
  GroupFixture f;
  f.choose_tool(DrawTool::kText);
  // These ids are clicked again after several renders, so the triggers must keep their nodes while
  // pickers open and close.
  auto colors = f.color_triggers();
  f.t.click(colors[0]);
  std::string stroke_key = f.open_dropdown();
  // Colour pickers and dropdowns share the one open_dropdown field; the prefix of the key tells
  // the two kinds apart.
  EXPECT_TRUE(stroke_key.starts_with("color-picker-"));
  f.t.click(colors[1]);
  std::string fill_key = f.open_dropdown();
  EXPECT_NE(fill_key, stroke_key);
  ASSERT_EQ(f.t.dom().find_class("color-dropdown").size(), 1u);
  EXPECT_EQ(f.t.dom().find_class("color-transparent-btn").size(), 1u);  // the fill one

  // The stroke picker still wishes to be open: its first click only
  // withdraws that wish, the second opens it.
  f.t.click(colors[0]);
  EXPECT_EQ(f.open_dropdown(), fill_key);
  f.t.click(colors[0]);
  EXPECT_EQ(f.open_dropdown(), stroke_key);
  ASSERT_EQ(f.t.dom().find_class("color-dropdown").size(), 1u);
  EXPECT_TRUE(f.t.dom().find_class("color-transparent-btn").empty());

  // A dropdown takes the key from a colour picker and from another dropdown
  // in one click each; a click elsewhere leaves its menu open.
  auto lists = f.dropdown_triggers();
  f.t.click(lists[1]);
  EXPECT_TRUE(f.open_dropdown().starts_with("dropdown-"));
  EXPECT_TRUE(f.t.dom().find_class("color-dropdown").empty());
  f.t.click(lists[0]);
  ASSERT_EQ(f.t.dom().find_class("dropdown-menu").size(), 1u);
  // Ten entries identify the line width list; the font size list has fourteen.
  EXPECT_EQ(f.t.dom().find_class("dropdown-item").size(), 10u);
  f.t.click(only(f.t, "style-toolbar-group"));
  EXPECT_EQ(f.t.dom().find_class("dropdown-menu").size(), 1u);
}

TEST(StyleToolbarGroup, OpacitySliderAndPercent) {
  struct Case {
    double opacity;
    std::int32_t percent;
  };
  // 0.555 is 55.5 percent and rounds up to 56, while 0.004 is 0.4 percent and rounds to 0. NaN
  // gives 0, and values beyond the 32-bit range stop at its ends: 1e12 would be 1e14 percent.
  const Case cases[] = {
      {1.0, 100}, {0.555, 56}, {0.004, 0}, {std::nan(""), 0},
      {1e12, std::numeric_limits<std::int32_t>::max()},
      {-1e12, std::numeric_limits<std::int32_t>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(opacity_percent(c.opacity), c.percent) << c.opacity;

  GroupFixture f;
  ui::NodeId slider = only(f.t, "opacity-slider");
  f.t.type_text(slider, "50");
  EXPECT_EQ(f.style.props.opacity.peek(), 0.5);
  EXPECT_EQ(f.t.dom().text(only(f.t, "opacity-value")), "50%");
  // Text that is not a number must leave the last valid opacity in place.
  f.t.type_text(slider, "half");
  EXPECT_EQ(f.style.props.opacity.peek(), 0.5);
  f.style.props.opacity.set(-0.2);
  f.t.runtime().flush();
  // The signal's value is not clamped to the slider's range: -0.2 arrives as -20 although min is
  // 0.
  EXPECT_EQ(f.t.dom().value(slider), "-20");
}

}  // namespace
}  // namespace app
