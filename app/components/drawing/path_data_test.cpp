/*
 * Checks the bounding box for no points, one point and a NaN point, and the debug text.
 */
#include "app/components/drawing/path_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace app {
namespace {

TEST(PointsBoundingBoxTest, SpansThePointsAndSkipsNaN) {
  EXPECT_EQ(points_bounding_box({}), (ofd::Boundary{0, 0, 0, 0}));
  std::vector<Point> one = {{2, 3}};
  EXPECT_EQ(points_bounding_box(one), (ofd::Boundary{2, 3, 0, 0}));
  std::vector<Point> many = {{10, 20}, {5, 40}, {std::nan(""), std::nan("")}, {30, 8}};
  // Width is 30 - 5 = 25 and height 40 - 8 = 32; the NaN point changes nothing.
  EXPECT_EQ(points_bounding_box(many), (ofd::Boundary{5, 8, 25, 32}));
}

TEST(PointTest, DebugTextKeepsAFractionalDigit) {
  EXPECT_EQ((Point{1.5, 2}).debug_string(), "Point { x: 1.5, y: 2.0 }");
}

}  // namespace
}  // namespace app
