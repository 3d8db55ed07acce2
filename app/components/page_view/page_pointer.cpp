/*
 * Runs the page's mouse gestures as a small state machine kept in the shared pointer state. A
 * press picks the gesture: pan, secondary press, moving the selection, selecting an item or a
 * marquee. Moves feed either the marquee or the sum of a handle drag, and the release commits that
 * sum, selects what the marquee holds and returns to idle. Selections are recorded twice, in
 * selection_state and through the selection actions, so both are changed together. The two
 * policies repeat the button rules of the handlers and must stay in step with them.
 */
#include "app/components/page_view/page_pointer.h"

#include <fmt/format.h>

#include <cmath>

#include "app/actions/edit_actions.h"
#include "app/actions/selection_actions.h"
#include "app/components/drawing/point.h"
#include "app/components/page_view/page_items.h"
#include "app/components/page_view/pointer_steps.h"
#include "app/components/page_view/resize_handle.h"
#include "app/components/page_view/selection_overlay.h"
#include "ofd/base/number_text.h"

namespace app {
namespace {

// Steps of at most this many millimetres in both axes are summed but not
// shown until a larger one arrives; the release commits the whole sum.
constexpr double kPublishStepMm = 0.5;

}  // namespace

// Annotations and objects have separate selection actions, so the kind decides which one runs;
// kUnknown items count as objects.
void select_page_item(const AppState& state, const SelectionItem& item, bool additive) {
  if (item.type_ == SelectionItemType::kAnnotation) {
    select_annotation(state, item.id, additive);
  } else {
    select_object(state, item.id, additive);
  }
}

void toggle_page_item(const AppState& state, const SelectionItem& item) {
  state.selection_state.update([&](SelectionState& s) { s.toggle_item(item); });
  select_page_item(state, item, true);
}

void on_page_mouse_down(const PagePointer& page, const std::vector<SelectionItem>& items,
                        const ui::Event& event) {
  const AppState& state = page.state;
  double x = event.data.offset_x;
  double y = event.data.offset_y;
  auto [px, py] = screen_to_page_mm(page.metrics, x, y);
  fmt::print("Mouse down: {}, {}\n", ofd::format_f64(x), ofd::format_f64(y));

  // The outcome is decided inside the update and acted on after it, so hit tests and changes to
  // other state run once the pointer update has finished.
  enum class Press { kIgnored, kPan, kSecondary, kPrimary } press = Press::kPrimary;
  state.pointer_state.update([&](PointerState& p) {
    start_pointer_press(p, x, y, event.data);
    // A further press while a gesture with a mode is open, such as another button during a pan,
    // starts no new gesture and leaves the selection alone.
    if (p.pressed && p.mode != kModeIdle) {
      press = Press::kIgnored;
      return;
    }
    p.pressed = true;
    // Panning is tested before the secondary button, so middle and secondary held together pan.
    // page_mouse_down_policy follows the same order.
    if (event.middle_held() || (event.primary_held() && event.data.shift)) {
      p.mode = kModePanning;
      press = Press::kPan;
    } else if (event.secondary_held()) {
      p.mode = kModeRightPress;
      press = Press::kSecondary;
    }
  });
  if (press != Press::kPrimary) return;

  fmt::print("mouse down page point: {}\n", Point{px, py}.debug_string());
  // The selection's frames lie over everything else on the page but let
  // presses through, so that a right-click inside one reaches the hit test
  // here: a press inside a frame moves the selection, or with Ctrl takes
  // that item out of it, as the frame on top would.
  std::optional<SelectionItem> framed = state.ui_state.with(
      [&](const UiState& ui) { return hit_test(selected_items(items, ui), px, py); });
  // This must come before the general hit test: another item lying above a selected one would
  // otherwise take the press and replace the selection.
  if (framed) {
    if (event.data.ctrl) {
      toggle_page_item(state, *framed);
    } else {
      handle_resize_start(state, ResizeHandle::kDrag, event);
    }
    return;
  }
  std::optional<SelectionItem> hit = hit_test(items, px, py);
  // A press on empty page area drops the whole selection, even with Ctrl held, and starts a
  // marquee of no size at the pointer.
  if (!hit) {
    state.selection_state.update([](SelectionState& s) { s.items.clear(); });
    clear_selection(state);
    state.pointer_state.update([](PointerState& p) {
      p.marquee_start_x = p.pointer_x;
      p.marquee_start_y = p.pointer_y;
      p.marquee_active = true;
    });
    return;
  }
  state.pointer_state.update(clear_marquee);
  if (event.data.ctrl) {
    toggle_page_item(state, *hit);
  } else {
    state.selection_state.update([&](SelectionState& s) {
      // Clearing first makes the toggle an addition, so the pressed item ends up as the only one
      // selected.
      s.items.clear();
      s.toggle_item(*hit);
    });
    clear_selection(state);
    select_page_item(state, *hit, false);
  }
  state.selection_state.update([&](SelectionState& s) {
    s.drag_active = true;
    // Start and current point are equal at first, so the drag begins with no distance covered.
    s.drag_start_x = s.drag_current_x = px;
    s.drag_start_y = s.drag_current_y = py;
    s.drag_mode = 13;
  });
}

void on_page_mouse_move(const PagePointer& page, const ui::Event& event) {
  if (!event.primary_held()) return;
  const AppState& state = page.state;
  // The marquee is handled first because it stores layer offsets in pointer_x and pointer_y, while
  // a handle drag stores client pixels there. Mixing the two within one gesture would give a false
  // step.
  bool marquee = state.pointer_state.with([](const PointerState& p) { return p.marquee_active; });
  if (marquee) {
    state.pointer_state.update([&](PointerState& p) {
      p.pointer_x = event.data.offset_x;
      p.pointer_y = event.data.offset_y;
      update_pointer_from_event(p, event.data);
    });
    return;
  }
  // Handle drags measure in client pixels, which the page's zoom scales:
  // take the zoom off so the box follows the pointer at every zoom.
  double zoom = state.ui_state.with([](const UiState& ui) { return ui.zoom; });
  // A zoom that is zero, negative or not finite counts as 100 percent, which keeps the divisions
  // below finite.
  double zoom_factor = zoom > 0 && std::isfinite(zoom) ? zoom / 100.0 : 1.0;
  double step_x = 0, step_y = 0;
  state.pointer_state.update([&](PointerState& p) {
    p.pointer_x = event.data.client_x;
    p.pointer_y = event.data.client_y;
    update_pointer_from_event(p, event.data);
    fmt::print("prev_xy: {}, {}\n", ofd::format_f64(p.previous_x), ofd::format_f64(p.previous_y));
    // At zoom 200 a move of 96 client pixels becomes a step of 48. With default metrics that is
    // 12.7 mm.
    step_x = (p.pointer_x - p.previous_x) / zoom_factor;
    step_y = (p.pointer_y - p.previous_y) / zoom_factor;
  });
  auto [ddx, ddy] = screen_to_page_mm(page.metrics, step_x, step_y);
  fmt::print("mouse move page point: {}\n", Point{ddx, ddy}.debug_string());
  std::optional<ofd::Boundary> publish;
  state.pointer_state.update([&](PointerState& p) {
    // The previous position moves on only after the step has been taken from it, and does so even
    // when no drag is open, so a later step does not include this distance.
    p.previous_x = p.pointer_x;
    p.previous_y = p.pointer_y;
    if (!p.pressed) return;
    fmt::print("Resize operation moving {}{}\n", ofd::format_f64(ddx), ofd::format_f64(ddy));
    // Modes above kNone are not handle drags and add nothing to the pending delta.
    if (p.mode > static_cast<std::uint8_t>(ResizeHandle::kNone)) return;
    add_handle_step(p, p.mode, ddx, ddy);
    // The size of this one step is compared, not that of the sum: steps of 0.3 mm stay unpublished
    // however many there are, and a step of 0.6 mm publishes everything summed so far.
    if (std::abs(ddx) > kPublishStepMm || std::abs(ddy) > kPublishStepMm) {
      publish = pending_delta_of(p);
    }
  });
  if (publish) {
    fmt::print("update delta: {}\n", publish->debug_string());
    page.pending_delta.set(*publish);
  }
}

void on_page_mouse_up(const PagePointer& page, const std::vector<SelectionItem>& items) {
  const AppState& state = page.state;
  ofd::Boundary delta;
  ofd::Boundary marquee;
  // Delta and marquee are copied out here, since both are needed after the pointer state has gone
  // back to idle.
  state.pointer_state.update([&](PointerState& p) {
    delta = pending_delta_of(p);
    p.pressed = false;
    p.mode = kModeIdle;
    // Layer pixels become millimetres to match the item boxes; 96 pixels give 25.4 mm.
    marquee = {p.marquee_x / kPxPerMm, p.marquee_y / kPxPerMm, p.marquee_width / kPxPerMm,
               p.marquee_height / kPxPerMm};
  });
  // A click without movement leaves a zero delta and must not reach the document as an edit.
  if (delta.x != 0 || delta.y != 0 || delta.width != 0 || delta.height != 0) {
    (void)update_object_transform(state, delta.x, delta.y, delta.width, delta.height, 0);
    state.pointer_state.update([](PointerState& p) {
      p.release_x = p.pointer_x;
      p.release_y = p.pointer_y;
      clear_pending_delta(p);
    });
    // The overlay draws from this signal, so it has to be zeroed too, or the frame would stay
    // displaced by a move already committed.
    page.pending_delta.set(ofd::Boundary{});
  }
  for (const SelectionItem& item : items_inside(marquee, items)) toggle_page_item(state, item);
  state.pointer_state.update(clear_marquee);
}

std::optional<ContextMenuState> context_menu_at(const PagePointer& page,
                                                const std::vector<SelectionItem>& items,
                                                std::uint64_t page_index, const ui::Event& event) {
  // The hit test uses the position within the layer, while the menu is placed by the client
  // position. The items must belong to page_index, which is passed on unchecked.
  auto [px, py] = screen_to_page_mm(page.metrics, event.data.offset_x, event.data.offset_y);
  std::optional<SelectionItem> hit = hit_test(items, px, py);
  if (!hit) return std::nullopt;
  return ContextMenuState{
      .target_id = hit->id, .x = event.data.client_x, .y = event.data.client_y, .page_index = page_index};
}

// on_page_mouse_up ends both conditions, so the viewer's own release handler does nothing when the
// layer has already handled the release.
bool pointer_drag_open(const AppState& state) {
  return state.pointer_state.with(
      [](const PointerState& p) { return p.pressed || p.marquee_active; });
}

ui::Policy page_mouse_down_policy() {
  ui::Match middle;
  middle.buttons_any = ui::kHeldMiddle;
  ui::Match shift_primary;
  shift_primary.buttons_any = ui::kHeldPrimary;
  shift_primary.shift = true;
  ui::Match secondary;
  secondary.buttons_any = ui::kHeldSecondary;
  ui::Condition prevent = ui::Condition::when(middle);
  prevent.or_when(shift_primary).or_when(secondary);
  // A secondary press that also holds the middle button pans: only a
  // secondary press without it stops here.
  ui::Match secondary_only = secondary;
  // Excluding the primary button leaves secondary with primary to the next match, where Shift
  // matters.
  secondary_only.buttons_none = ui::kHeldMiddle | ui::kHeldPrimary;
  ui::Match secondary_with_primary = secondary;
  secondary_with_primary.buttons_any = ui::kHeldSecondary;
  secondary_with_primary.buttons_none = ui::kHeldMiddle;
  // Shift with the primary button pans even if the secondary is held too, so that combination must
  // not be stopped. Together the two matches stop a secondary press unless the middle button, or
  // Shift with primary, is held.
  secondary_with_primary.shift = false;
  ui::Condition stop = ui::Condition::when(secondary_only);
  stop.or_when(secondary_with_primary);
  return ui::Policy{prevent, stop};
}

// The condition mirrors the early return in on_page_mouse_move, so moves which that handler would
// ignore are stopped beforehand.
ui::Policy page_mouse_move_policy() {
  ui::Match not_primary;
  not_primary.buttons_none = ui::kHeldPrimary;
  return ui::Policy{ui::Condition::when(not_primary), ui::Condition::when(not_primary)};
}

}  // namespace app
