/*
 * Checks the conversion from pixels to millimetres, the exact text it prints and its result at
 * zero zoom.
 */
#include "app/components/page_view/page_metrics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace app {
namespace {

TEST(PageMetricsTest, ScreenPointsBecomeMillimetresAndTheLineIsPrinted) {
  struct Case {
    PageMetrics metrics;
    double x, y, page_x, page_y;
  };
  // At 96 dpi, 96 pixels are one inch, or 25.4 mm, and a zoom of 200 halves that to 12.7. In the
  // third case 112 - 6 - 10 and 120 - 4 - 20 both leave 96.
  const Case cases[] = {
      {{}, 96, 192, 25.4, 50.8},
      {{.zoom = 200}, 96, 192, 12.7, 25.4},
      {{.offset_x = 10, .offset_y = 20, .origin_x = 6, .origin_y = 4}, 112, 120, 25.4, 25.4},
      {{}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto [px, py] = screen_to_page_mm(c.metrics, c.x, c.y);
    EXPECT_NEAR(px, c.page_x, 1e-9);
    EXPECT_NEAR(py, c.page_y, 1e-9);
  }
  ::testing::internal::CaptureStdout();
  (void)screen_to_page_mm(PageMetrics{}, 96, 192);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "relative_x: 96, relative_y: 192, page_x: 25.4, page_y: 50.8,zoom:1\n");
}

TEST(PageMetricsTest, AZeroZoomGivesNonFiniteNumbersWithoutStopping) {
  ::testing::internal::CaptureStdout();
  // The scale becomes 0, so x is 10 / 0, an infinity, and y is 0 / 0, a NaN.
  auto [px, py] = screen_to_page_mm(PageMetrics{.zoom = 0}, 10, 0);
  ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(std::isinf(px));
  EXPECT_TRUE(std::isnan(py));
}

}  // namespace
}  // namespace app
