/*
 * Exercises the list picker with both of its value types, numbers and font pairs, each mounted
 * over a standalone app state. The tests click the trigger and the items, then compare the value
 * signal, the shared open key and the text on the page. Direct writes to the signal and a language
 * change check that the trigger follows changes made outside the picker.
 */
#include "app/components/style/dropdown_picker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/actions/view_actions.h"
#include "app/components/style/style_lists.h"
#include "app/components/style/style_toolbar_group.h"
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

// Takes a width from outside the list through opening, choosing, an outside change and a NaN.
TEST(DropdownPicker, WidthOutsideTheListShowsItselfAndMarksNothing) {
  AppState state = AppState::create_standalone();
  auto width = ui::Signal<double>::standalone(1.2);
  TestApp t;
  t.mount(host_with(state, ui::component(&DropdownPicker<double>,
                                         DropdownPickerProps<double>{line_width_options(), width,
                                                                     &line_width_label})));
  EXPECT_EQ(t.dom().text(only(t, "dropdown-selected")), "1.2");
  // The closed arrow's class ends in a space, and the comparison is exact.
  EXPECT_EQ(class_of(t, only(t, "dropdown-arrow")), "dropdown-arrow ");
  EXPECT_TRUE(t.dom().find_class("dropdown-menu").empty());

  t.click(only(t, "dropdown-trigger"));
  EXPECT_TRUE(state.ui_state.peek().open_dropdown.starts_with("dropdown-"));
  EXPECT_EQ(class_of(t, only(t, "dropdown-arrow")), "dropdown-arrow open");
  EXPECT_EQ(texts_of(t, "dropdown-item"),
            (std::vector<std::string>{"0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "4.0", "5.0",
                                      "6.0", "8.0"}));
  // 1.2 equals no option, and the picker does not fall back to a near one.
  EXPECT_TRUE(t.dom().find_class("selected").empty());

  // Index 2 is the option 1.5.
  t.click(t.dom().find_class("dropdown-item")[2]);
  EXPECT_EQ(width.peek(), 1.5);
  EXPECT_EQ(state.ui_state.peek().open_dropdown, "");
  EXPECT_TRUE(t.dom().find_class("dropdown-menu").empty());
  EXPECT_EQ(t.dom().text(only(t, "dropdown-selected")), "1.5");

  width.set(2.0);
  // The write came from the test and not from a click, so the pending render is run before the
  // page is read.
  t.runtime().flush();
  EXPECT_EQ(t.dom().text(only(t, "dropdown-selected")), "2.0");

  // A width that is not a number matches no entry.
  width.set(std::nan(""));
  t.click(only(t, "dropdown-trigger"));
  // NaN is unequal even to itself, so no item can compare as selected.
  EXPECT_TRUE(t.dom().find_class("selected").empty());
  // The trigger of the open menu closes it.
  t.click(only(t, "dropdown-trigger"));
  EXPECT_EQ(state.ui_state.peek().open_dropdown, "");
  EXPECT_TRUE(t.failures().empty());
}

// Separates the three texts of a font: the family stored, the label key stored beside it and the
// translation shown.
TEST(DropdownPicker, FontPickerShowsLabelsAndStoresThePair) {
  AppState state = AppState::create_standalone();
  auto font = ui::Signal<FontOption>::standalone(font_options().front());
  TestApp t;
  // The unary plus turns the lambda, which captures nothing, into the plain function pointer that
  // `format_label` is.
  t.mount(host_with(state, ui::component(&DropdownPicker<FontOption>,
                                         DropdownPickerProps<FontOption>{
                                             font_options(), font,
                                             +[](const FontOption& f) { return f.label; }})));
  EXPECT_EQ(t.dom().text(only(t, "dropdown-selected")), "微软雅黑");
  t.click(only(t, "dropdown-trigger"));
  auto items = t.dom().find_class("dropdown-item");
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(class_of(t, items[0]), "dropdown-item selected");
  t.click(items[1]);
  // The signal receives the whole pair, with the key "font_simsun" and not its translation.
  EXPECT_EQ(font.peek(), (FontOption{"SimSun", "font_simsun"}));
  EXPECT_EQ(t.dom().text(only(t, "dropdown-selected")), "宋体");
  // The labels follow the language; the family stored does not.
  toggle_language(state);
  t.runtime().flush();
  // "SimSun" here is the translation of the label key, since the formatter returns the label and
  // not the family.
  EXPECT_EQ(t.dom().text(only(t, "dropdown-selected")), "SimSun");
}

}  // namespace
}  // namespace app
