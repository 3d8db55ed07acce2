/*
 * Turns pointer and wheel events into changes of a PointerState that the caller owns. A press sets
 * the positions and zeroes the pending delta, handle steps then add to that delta, and
 * pending_delta_of reads the sum. The marquee is measured from pointer_x and pointer_y, so a
 * caller stores the new position before update_pointer_from_event. Zoom is separate: it works on
 * its arguments alone and keeps nothing.
 */
#include "app/components/page_view/pointer_steps.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/components/page_view/resize_handle.h"

namespace app {

void update_pointer_from_event(PointerState& pointer, const ui::EventData& event) {
  pointer.ctrl = event.ctrl;
  pointer.shift = event.shift;
  pointer.alt = event.alt;
  pointer.meta = event.meta;
  // Clamped before the cast, because -1 would otherwise wrap to 255; it becomes 0. An event
  // without a button keeps the last one.
  if (event.button) pointer.button = static_cast<std::uint8_t>(std::clamp(*event.button, 0, 5));
  if (!pointer.marquee_active) return;
  double x = pointer.marquee_start_x;
  double y = pointer.marquee_start_y;
  double width = pointer.pointer_x - x;
  double height = pointer.pointer_y - y;
  // The sign is flipped first, so the subtraction lands on the pointer: start 50 and pointer 10
  // give width 40 and x 10.
  if (width < 0) {
    width = -width;
    x -= width;
  }
  if (height < 0) {
    height = -height;
    y -= height;
  }
  pointer.marquee_x = x;
  pointer.marquee_y = y;
  pointer.marquee_width = width;
  pointer.marquee_height = height;
  fmt::print("selected_boundary: {}\n", ofd::Boundary{x, y, width, height}.debug_string());
}

void start_pointer_press(PointerState& p, double x, double y, const ui::EventData& event) {
  p.pointer_x = x;
  p.pointer_y = y;
  // Runs after the position is stored, since an active marquee is measured against it.
  update_pointer_from_event(p, event);
  p.release_x = p.previous_x = x;
  p.release_y = p.previous_y = y;
  clear_pending_delta(p);
}

void clear_marquee(PointerState& p) {
  p.marquee_active = false;
  p.marquee_x = p.marquee_y = p.marquee_width = p.marquee_height = 0;
}

void clear_pending_delta(PointerState& p) { p.pending_dx = p.pending_dy = p.pending_dw = p.pending_dh = 0; }

void add_handle_step(PointerState& p, std::uint8_t mode, double ddx, double ddy) {
  if (mode > static_cast<std::uint8_t>(ResizeHandle::kDrag)) return;
  double dx = 0, dy = 0, dw = 0, dh = 0;
  switch (static_cast<ResizeHandle>(mode)) {
    case ResizeHandle::kTopLeft:
      // Moving the left or top edge takes from the size what it adds to the origin, so the
      // opposite edge stays put: a step of (2, -3) gives (2, -3, -2, 3).
      dx = ddx, dy = ddy, dw = -ddx, dh = -ddy;
      break;
    case ResizeHandle::kTopCenter:
      dy = ddy, dh = -ddy;
      break;
    case ResizeHandle::kTopRight:
      dy = ddy, dw = ddx, dh = -ddy;
      break;
    case ResizeHandle::kMiddleLeft:
      dx = ddx, dw = -ddx;
      break;
    case ResizeHandle::kMiddleRight:
      dw = ddx;
      break;
    case ResizeHandle::kBottomLeft:
      dx = ddx, dw = -ddx, dh = ddy;
      break;
    case ResizeHandle::kBottomCenter:
      dh = ddy;
      break;
    case ResizeHandle::kBottomRight:
      dw = ddx, dh = ddy;
      break;
    case ResizeHandle::kRoate:
    case ResizeHandle::kDrag:
      dx = ddx, dy = ddy;
      break;
    case ResizeHandle::kNone:
      return;
  }
  p.pending_dx += dx;
  p.pending_dy += dy;
  p.pending_dw += dw;
  p.pending_dh += dh;
}

ofd::Boundary pending_delta_of(const PointerState& p) {
  return {p.pending_dx, p.pending_dy, p.pending_dw, p.pending_dh};
}

std::optional<double> wheel_zoom(double zoom, const ui::EventData& event) {
  double f = 0;
  switch (event.delta_mode) {
    case ui::DeltaMode::kPixel:
      f = event.delta_y / 100.0 * 0.2;
      break;
    case ui::DeltaMode::kLine:
      f = event.delta_y * 0.2;
      break;
    case ui::DeltaMode::kPage:
      f = event.delta_y * 0.4;
      break;
  }
  // NaN would pass through the clamp below, so it has to stop here. An f below -1 makes the
  // product negative, which the clamp lifts to the minimum.
  if (f == 0 || !std::isfinite(f)) return std::nullopt;
  return std::clamp((1 + f) * zoom, kWheelZoomMin, kWheelZoomMax);
}

}  // namespace app
