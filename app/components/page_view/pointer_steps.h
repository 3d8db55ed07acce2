// The pure steps of the page view's pointer handling on the shared pointer
// state: modifier and button bookkeeping with the marquee rectangle, the
// move/resize delta a handle drag adds per pointer step, and Ctrl+wheel zoom.
#ifndef APP_COMPONENTS_PAGE_VIEW_POINTER_STEPS_H_
#define APP_COMPONENTS_PAGE_VIEW_POINTER_STEPS_H_

#include <cstdint>
#include <optional>

#include "app/state/app_state.h"
#include "ofd/types/boundary.h"
#include "ui/protocol/messages.h"

namespace app {

// Copies the event's modifier keys (and its trigger button, when it has
// one) into the state; while a marquee is active, recomputes the marquee
// rectangle from its start to the pointer, normalised to a non-negative
// width and height, and prints "selected_boundary: {}" with it.
void update_pointer_from_event(PointerState& pointer, const ui::EventData& event);

// Starts a press at (x, y): the pointer, release and previous positions
// are set to it (after the event's modifiers, as above) and the pending
// delta is zeroed.
void start_pointer_press(PointerState& pointer, double x, double y, const ui::EventData& event);

// Ends the marquee: inactive, its rectangle all zero.
void clear_marquee(PointerState& pointer);

// Zeroes the pending (dx, dy, dw, dh).
void clear_pending_delta(PointerState& pointer);

// Adds one pointer step (ddx, ddy in mm) to the pending delta as the handle
// `mode` moves it: a corner or edge handle moves its edges, the rotate
// handle and the frame move the box; any other mode adds nothing.
void add_handle_step(PointerState& pointer, std::uint8_t mode, double ddx, double ddy);

// The pending (dx, dy, dw, dh) of the state as a Boundary of offsets.
ofd::Boundary pending_delta_of(const PointerState& pointer);

// The zoom after a Ctrl+wheel step at `zoom` percent: f = delta / 100 * 0.2
// for pixel deltas, delta * 0.2 for lines, delta * 0.4 for pages; the result
// (1 + f) * zoom clamped to [50, 500]. Absent when f is zero or not finite.
std::optional<double> wheel_zoom(double zoom, const ui::EventData& event);

inline constexpr double kWheelZoomMin = 50.0;
inline constexpr double kWheelZoomMax = 500.0;

}  // namespace app

#endif  // APP_COMPONENTS_PAGE_VIEW_POINTER_STEPS_H_
