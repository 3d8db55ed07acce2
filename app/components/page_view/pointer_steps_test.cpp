/*
 * Checks the pointer steps and the resize handle helpers by calling them directly, with no mounted
 * view. The pointer tests fill a PointerState by hand, apply a step and compare the pending delta,
 * the marquee or the returned zoom with worked values. The handle tests pin labels, cursors and
 * the points where handles are placed. Most inputs are small whole numbers, so results can be
 * worked out by hand.
 */
#include "app/components/page_view/pointer_steps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "app/components/page_view/resize_handle.h"
#include "app/components/page_view/testing/page_view_fixture.h"

namespace app {
namespace {

TEST(PointerStepsTest, EveryHandleMovesItsOwnEdges) {
  struct Case {
    ResizeHandle handle;
    ofd::Boundary expected;  // dx, dy, dw, dh after a step of (2, -3)
  };
  const Case cases[] = {
      {ResizeHandle::kTopLeft, {2, -3, -2, 3}},   {ResizeHandle::kTopCenter, {0, -3, 0, 3}},
      {ResizeHandle::kTopRight, {0, -3, 2, 3}},   {ResizeHandle::kMiddleLeft, {2, 0, -2, 0}},
      {ResizeHandle::kMiddleRight, {0, 0, 2, 0}}, {ResizeHandle::kBottomLeft, {2, 0, -2, -3}},
      {ResizeHandle::kBottomCenter, {0, 0, 0, -3}}, {ResizeHandle::kBottomRight, {0, 0, 2, -3}},
      {ResizeHandle::kRoate, {2, -3, 0, 0}},      {ResizeHandle::kDrag, {2, -3, 0, 0}},
      {ResizeHandle::kNone, {0, 0, 0, 0}},
  };
  // Each row gets a fresh state, because steps add up and one handle's delta would leak into the
  // next row. The label names the handle in a failure.
  for (const Case& c : cases) {
    PointerState p;
    add_handle_step(p, static_cast<std::uint8_t>(c.handle), 2, -3);
    EXPECT_EQ(pending_delta_of(p), c.expected) << resize_handle_label(c.handle);
  }
  // Both modes share one state, so a delta added by either one would show in the single check.
  PointerState idle;
  add_handle_step(idle, kModeIdle, 2, -3);
  add_handle_step(idle, kModePanning, 2, -3);
  EXPECT_EQ(pending_delta_of(idle), (ofd::Boundary{}));
}

TEST(PointerStepsTest, StepsAccumulate) {
  PointerState p;
  add_handle_step(p, static_cast<std::uint8_t>(ResizeHandle::kTopRight), 0.25, -1);
  // Each step adds (0, -1, 0.25, 1). A quarter is exact in binary, so the sum can be compared for
  // plain equality.
  add_handle_step(p, static_cast<std::uint8_t>(ResizeHandle::kTopRight), 0.25, -1);
  // Up by 2 mm: the top edge moves up 2 and the height grows by 2.
  EXPECT_EQ(pending_delta_of(p), (ofd::Boundary{0, -2, 0.5, 2}));
}

TEST(PointerStepsTest, MarqueeIsNormalisedWhicheverWayItIsDragged) {
  auto drag = [](double sx, double sy, double ex, double ey) {
    PointerState p;
    p.marquee_active = true;
    p.marquee_start_x = sx;
    p.marquee_start_y = sy;
    p.pointer_x = ex;
    p.pointer_y = ey;
    ::testing::internal::CaptureStdout();
    // The pointer fields must be set before this call, which reads them to build the rectangle.
    // Its output is captured because the printed line is checked too.
    update_pointer_from_event(p, testing::ev().ctrl(true).button(0));
    std::string line = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(p.ctrl);
    return std::pair(ofd::Boundary{p.marquee_x, p.marquee_y, p.marquee_width, p.marquee_height},
                     line);
  };
  auto [forward, line] = drag(10, 20, 50, 80);
  EXPECT_EQ(forward, (ofd::Boundary{10, 20, 40, 60}));
  EXPECT_EQ(line, "selected_boundary: Boundary { x: 10.0, y: 20.0, width: 40.0, height: 60.0 }\n");
  // Start and end are swapped on both axes here and only horizontally in the next check, so each
  // axis has to be normalised on its own. In the latter, 10 - 50 gives width 40 at x 10, while y
  // and height stay as they are.
  EXPECT_EQ(drag(50, 80, 10, 20).first, forward);
  EXPECT_EQ(drag(50, 20, 10, 80).first, forward);

  // The marquee is inactive by default, so the call returns after copying modifiers and button,
  // and the pointer at 99 leaves the width at 0.
  PointerState no_marquee;
  no_marquee.pointer_x = 99;
  update_pointer_from_event(no_marquee, testing::ev().shift(true).button(2));
  EXPECT_TRUE(no_marquee.shift);
  EXPECT_EQ(no_marquee.button, 2);
  EXPECT_EQ(no_marquee.marquee_width, 0);
}

TEST(PointerStepsTest, CtrlWheelZoomsByTheDeltaModeAndStaysInBounds) {
  struct Case {
    double zoom;
    double delta;
    ui::DeltaMode mode;
    std::optional<double> expected;
  };
  // Two rows reach the bounds: 480 * 1.2 = 576 is cut to 500, and 55 * 0.8 = 44 is raised to 50. A
  // zero or infinite delta yields no zoom at all.
  const Case cases[] = {
      {100, 100, ui::DeltaMode::kPixel, 120},  {100, -100, ui::DeltaMode::kPixel, 80},
      {100, 1, ui::DeltaMode::kLine, 120},     {100, 1, ui::DeltaMode::kPage, 140},
      {480, 100, ui::DeltaMode::kPixel, 500},  {55, -100, ui::DeltaMode::kPixel, 50},
      {100, 0, ui::DeltaMode::kPixel, std::nullopt},
      {100, std::numeric_limits<double>::infinity(), ui::DeltaMode::kPixel, std::nullopt},
  };
  for (const Case& c : cases) {
    auto zoom = wheel_zoom(c.zoom, testing::ev().delta_y(c.delta).delta_mode(c.mode));
    // Stops the test on a mismatch, so the expected value is only dereferenced below when it is
    // present.
    ASSERT_EQ(zoom.has_value(), c.expected.has_value());
    if (zoom) {
      EXPECT_DOUBLE_EQ(*zoom, *c.expected);
    }
  }
}

TEST(ResizeHandleTest, LabelsAndCursors) {
  EXPECT_EQ(resize_handle_label(ResizeHandle::kTopLeft), "Top Left");
  EXPECT_EQ(resize_handle_label(ResizeHandle::kRoate), "Rotate");
  EXPECT_EQ(resize_handle_label(ResizeHandle::kNone), "None");
  // Opposite corners and opposite edges share a cursor, as 0 and 7 do. The numbers past the
  // handles check that modes without a cursor of their own fall back to the default.
  const std::pair<std::uint8_t, std::string_view> modes[] = {
      {0, "nw-resize"},  {7, "nw-resize"},  {1, "ns-resize"}, {6, "ns-resize"},
      {2, "ne-resize"},  {5, "ne-resize"},  {3, "ew-resize"}, {4, "ew-resize"},
      {8, "default"},    {9, "move"},       {10, "default"},  {11, "default"},
      {19, "grabbing"},  {24, "default"},
  };
  // The cast makes a failing mode print as a number, since a uint8_t would be streamed as a
  // character.
  for (auto [mode, cursor] : modes) EXPECT_EQ(cursor_for_mode(mode), cursor) << int(mode);
  // handle_cursor is a mapping of its own: this value appears in none of the mode rows above.
  EXPECT_EQ(handle_cursor(ResizeHandle::kDrag), "nwse-resize");
}

TEST(ResizeHandleTest, HandlePointsSitOnCornersAndEdgeMidpoints) {
  // The box is scaled by 2 before the offsets 1 and 3 are added, so the offsets themselves are not
  // scaled: x = 10 * 2 + 1 = 21.
  auto points = handle_points(10, 20, 30, 40, 2, 1, 3);
  // X = 1 + 20, Y = 40 + 3, W = 60, H = 80
  const double expected[8][2] = {{21, 43},  {51, 43},  {81, 43},  {21, 83},
                                 {81, 83},  {21, 123}, {51, 123}, {81, 123}};
  // A point's index equals its handle's enum value, running row by row from the top left and
  // skipping the centre.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(static_cast<int>(points[i].handle), i);
    EXPECT_DOUBLE_EQ(points[i].x, expected[i][0]);
    EXPECT_DOUBLE_EQ(points[i].y, expected[i][1]);
  }
  // With no width or height, every handle falls on the box's origin.
  for (const auto& p : handle_points(5, 5, 0, 0, 1, 0, 0)) {
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 5);
  }
}

}  // namespace
}  // namespace app
