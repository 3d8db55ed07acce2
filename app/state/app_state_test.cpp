/*
 * Checks how a selection toggles its entries, how two selection items compare, and which texts and
 * numbers stand for the tools and item types. The item helper builds the entries for the selection
 * tests, so that they differ just in what a test then changes. The tests share no state and can
 * run in any order.
 */
#include "app/state/app_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/state/draw_tool.h"

namespace app {
namespace {

SelectionItem item(std::string id, double x = 0) {
  SelectionItem s;
  s.id = std::move(id);
  s.type_ = SelectionItemType::kPath;
  s.boundary = ofd::Boundary{x, 0, 10, 10};
  return s;
}

TEST(SelectionStateTest, ToggleItemRemovesByIdOrAppends) {
  SelectionState sel;
  sel.toggle_item(item("a"));
  sel.toggle_item(item("b"));
  sel.toggle_item(item("c"));
  // Same id, other box: the old entry goes and the new one is dropped.
  sel.toggle_item(item("b", 99));
  ASSERT_EQ(sel.items.size(), 2u);
  EXPECT_EQ(sel.items[0].id, "a");
  EXPECT_EQ(sel.items[1].id, "c");
  // The previous toggle took b out, so this one finds no match and appends: b now comes last, with
  // the new box at x = 5.
  sel.toggle_item(item("b", 5));
  ASSERT_EQ(sel.items.size(), 3u);
  EXPECT_EQ(sel.items[2].id, "b");
  EXPECT_EQ(sel.items[2].boundary.x, 5);
}

TEST(SelectionItemTest, EqualityComparesEveryFieldExactly) {
  SelectionItem a = item("x");
  SelectionItem b = a;
  EXPECT_EQ(a, b);
  b.rotation = std::numeric_limits<double>::quiet_NaN();
  a.rotation = std::numeric_limits<double>::quiet_NaN();
  EXPECT_NE(a, b);  // NaN never equals anything

  a = item("x");
  b = a;
  b.transform = ofd::Matrix{};
  EXPECT_NE(a, b);  // absent vs present
  a.transform = ofd::Matrix{};
  EXPECT_EQ(a, b);  // both identity, both without text
  b.transform = ofd::Matrix::create(1, 0, 0, 1, 0, 0);
  EXPECT_NE(a, b);  // same numbers, stored text differs
  b.page_index = 1;
  // Copying b's matrix brings its stored text along, which leaves page_index as the one difference
  // under test.
  a.transform = b.transform;
  EXPECT_NE(a, b);
}

TEST(StateNamesTest, ToolKeysAndItemTypeNamesRoundTrip) {
  for (int i = 0; i < kDrawToolCount; ++i) {
    auto tool = static_cast<DrawTool>(i);
    EXPECT_EQ(draw_tool_from_key(draw_tool_key(tool)), tool) << i;
  }
  EXPECT_EQ(draw_tool_key(DrawTool::kWatermark), "watermark");
  EXPECT_EQ(draw_tool_key(DrawTool::kRectangle3d), "rectangle_3d");
  EXPECT_EQ(draw_tool_key(DrawTool::kImage), "image");
  // Pins the number itself: a tool inserted or removed before kSelect would shift it away from 16.
  EXPECT_EQ(static_cast<int>(DrawTool::kSelect), 16);
  EXPECT_FALSE(draw_tool_from_key("Rectangle").has_value());

  EXPECT_EQ(selection_item_type_name(SelectionItemType::kText), "Text");
  EXPECT_EQ(selection_item_type_name(SelectionItemType::kTextBox), "TextBox");
  EXPECT_EQ(selection_item_type_name(SelectionItemType::kUnknown), "Unknown");
  EXPECT_EQ(static_cast<int>(SelectionItemType::kUnknown), 17);
}

}  // namespace
}  // namespace app
