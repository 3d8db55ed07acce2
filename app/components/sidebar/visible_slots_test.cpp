/*
 * Checks the slot arithmetic against values worked out by hand, without a window or a list. The
 * range test runs a table of axes, the axis test changes one event step by step, and the order
 * test covers odd, even, single and empty ranges.
 */
#include "app/components/sidebar/visible_slots.h"

#include <gtest/gtest.h>

#include <limits>

namespace app {
namespace {

// The "more pages than fit" row has slots of 216 px: (1080000 - 900) / 216 is 4995.8, rounded down
// to 4995, and (1080000 + 1800) / 216 is 5008.3, rounded up to 5009. At "end" the upper bound
// comes to 104 and is held to 100.
TEST(VisibleSlots, ViewPlusOneLengthEachWay) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    ScrollAxis axis;
    std::size_t count;
    SlotRange want;
  };
  // 100 slots of 200 px under an 800 px view unless said otherwise.
  const Case cases[] = {
      {"top", {0, 800, 20000}, 100, {0, 8}},
      {"half a slot down", {100, 800, 20000}, 100, {0, 9}},
      {"middle", {10000, 800, 20000}, 100, {46, 58}},
      {"end", {19200, 800, 20000}, 100, {92, 100}},
      {"past the end", {25000, 800, 20000}, 100, {92, 100}},
      {"above the top", {-300, 800, 20000}, 100, {0, 8}},
      {"zero height", {0, 0, 20000}, 100, {}},
      {"no slots", {0, 800, 0}, 0, {}},
      {"all fit", {0, 800, 600}, 3, {0, 3}},
      {"exactly fit", {0, 800, 800}, 4, {0, 4}},
      {"more pages than fit", {1080000, 900, 10008 * 216.0}, 10008, {4995, 5009}},
      {"last of many", {10008 * 216.0 - 900, 900, 10008 * 216.0}, 10008, {9999, 10008}},
      {"offset not a number", {kNaN, 800, 20000}, 100, {}},
      {"height not finite", {0, kInf, 20000}, 100, {}},
      {"scroll length not finite", {0, 800, kInf}, 100, {}},
  };
  // The row's name goes into the message, since all rows share one expectation.
  for (const Case& c : cases) {
    SlotRange got = slots_near_view(c.axis, c.count);
    EXPECT_EQ(got, c.want) << c.what << ": got [" << got.first << ", " << got.end << ")";
  }
}

TEST(VisibleSlots, AxisIsTheOneThatOverflows) {
  ui::EventData d;
  d.scroll_top = 40;
  d.client_height = 700;
  d.scroll_height = 9000;
  // Equal widths count as fitting, so only the height overflows here.
  d.client_width = 236;
  d.scroll_width = 236;
  EXPECT_EQ(scrolled_axis(d).offset, 40);
  EXPECT_EQ(scrolled_axis(d).scroll, 9000);
  // The narrow window's band: only the width overflows.
  d.scroll_height = 700;
  d.scroll_left = 300;
  d.scroll_width = 5000;
  EXPECT_EQ(scrolled_axis(d).offset, 300);
  EXPECT_EQ(scrolled_axis(d).client, 236);
  EXPECT_EQ(scrolled_axis(d).scroll, 5000);
  // Nothing overflows: the vertical axis, where everything fits.
  d.scroll_width = 236;
  EXPECT_EQ(scrolled_axis(d).scroll, 700);
}

// For [0, 5) the middle is slot 2, then the pairs 1, 3 and 0, 4 follow.
TEST(VisibleSlots, MiddleFirst) {
  using V = std::vector<std::size_t>;
  EXPECT_EQ(middle_first({0, 5}), (V{2, 1, 3, 0, 4}));
  EXPECT_EQ(middle_first({10, 14}), (V{11, 12, 10, 13}));
  EXPECT_EQ(middle_first({7, 8}), (V{7}));
  EXPECT_EQ(middle_first({3, 3}), V{});
}

}  // namespace
}  // namespace app
