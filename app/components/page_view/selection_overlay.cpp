/*
 * Turns the document, UI and pointer state into the frames, handles and marquee drawn over the
 * page. Data runs through a chain of memos: the page's items, the selected ones among them, then
 * their frames moved by the pending delta. The marquee and the active handle are derived from the
 * pointer state. A press on a handle writes its kind into that same state, which comes back as the
 * frames' cursor, while movement arrives through the delta signal in the props.
 */
#include "app/components/page_view/selection_overlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "app/components/page_view/page_items.h"
#include "app/components/page_view/page_pointer.h"
#include "app/components/page_view/pointer_steps.h"
#include "app/components/page_view/selection_frames.h"
#include "ofd/base/number_text.h"
#include "ui/hooks.h"

namespace app {

// The handles set background, transform and cursor inline, so these rules need !important to win.
// The hover transform repeats the translate because a new transform replaces the whole property;
// with scale alone the handle would jump off its centre point.
const char* const kSelectionOverlayStyle = R"(
@keyframes selection-pulse {
  0%, 100% { opacity: 1; }
  50% { opacity: 0.3; }
}
.selection-pulse { animation: selection-pulse 1.5s ease-in-out infinite; }
.resize-handle:hover, .rotate-handle:hover {
  background: #3b82f6 !important;
  transform: translate(-50%, -50%) scale(1.2) !important;
}
.resize-handle:active, .rotate-handle:active { cursor: grabbing !important; }
)";

namespace {

bool listed(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Each frame prints as its item, six numbers in page pixels and the unscaled box. No frames print
// as "[]".
std::string frames_debug_text(const std::vector<SelectionFrame>& frames) {
  std::string out = "[";
  for (const SelectionFrame& f : frames) {
    // A length above 1 means an entry already follows the bracket, so a comma is due.
    if (out.size() > 1) out += ", ";
    out += fmt::format("({}, {}, {}, {}, {}, {}, {}, {})", selection_item_debug_text(f.item),
                       ofd::debug_number(f.left), ofd::debug_number(f.top),
                       ofd::debug_number(f.width), ofd::debug_number(f.height),
                       ofd::debug_number(f.center_x), ofd::debug_number(f.center_y),
                       ofd::Boundary{f.base_left, f.base_top, f.base_width, f.base_height}
                           .debug_string());
  }
  return out + "]";
}

}  // namespace

std::vector<SelectionItem> selected_items(const std::vector<SelectionItem>& page_items,
                                          const UiState& ui) {
  std::vector<SelectionItem> out;
  for (const SelectionItem& item : page_items) {
    // The type chooses the list, so an annotation and an object with the same id are not selected
    // together by accident. Objects that share an id are all selected by it, and a listed id with
    // no item on the page adds nothing.
    const auto& ids = item.type_ == SelectionItemType::kAnnotation ? ui.selected_annotation_ids
                                                                   : ui.selected_object_ids;
    if (listed(ids, item.id)) out.push_back(item);
  }
  return out;
}

void handle_resize_start(const AppState& state, ResizeHandle kind, const ui::Event& event) {
  double x = 0, y = 0;
  state.pointer_state.update([&](PointerState& p) {
    // The enum value is stored as the mode, so kMiddleRight becomes 4 and the overlay can cast it
    // back.
    p.mode = static_cast<std::uint8_t>(kind);
    p.pressed = true;
    start_pointer_press(p, event.data.client_x, event.data.client_y, event.data);
    // A marquee left with a positive size would go on being drawn during the handle drag.
    clear_marquee(p);
    // Read back after the press is recorded, so the log line shows the stored position.
    x = p.pointer_x;
    y = p.pointer_y;
  });
  fmt::print("handle_resize_start x:{},y:{},{}\n", ofd::format_f64(x), ofd::format_f64(y),
             resize_handle_label(kind));
}

ui::Node SelectionOverlay(const SelectionOverlayProps& props) {
  AppState state = ui::use_context<AppState>();
  // Walking the page's objects takes the editor's lock: only a document
  // change does it again, not every change of the UI state (zoom, tool).
  auto page_items = ui::use_memo<std::vector<SelectionItem>>([state] {
    return state.doc_state.with(
        [](const DocState& d) { return page_selection_items(d, d.current_page); });
  });
  // A change of the UI state only filters the remembered items again; the page is not walked for
  // it.
  auto selected = ui::use_memo<std::vector<SelectionItem>>([state, page_items] {
    return page_items.with([&](const std::vector<SelectionItem>& items) {
      return state.ui_state.with([&](const UiState& ui) { return selected_items(items, ui); });
    });
  });
  auto delta = props.pending_delta;
  auto frames = ui::use_memo<std::vector<SelectionFrame>>([selected, delta] {
    ofd::Boundary d = delta.get();
    fmt::print("delta_xywh 22: {}\n", d.debug_string());
    // With scale 1.0 the frame and its base box coincide. The resize handles are placed from the
    // base box, so another scale would part them from the frame. A box at 10 mm with a dx of 5
    // lands at 15 * 96 / 25.4 = 56.69 px.
    return build_selection_frames(selected.get(), d, 1.0);
  });
  auto marquee = ui::use_memo<std::optional<ofd::Boundary>>([state] {
    return state.pointer_state.with([](const PointerState& p) -> std::optional<ofd::Boundary> {
      // Both sides must be positive: a drag of 40.5 by 0 shows nothing.
      if (p.marquee_width > 0 && p.marquee_height > 0) {
        // These values are already pixels, unlike the millimetre boundaries of the items.
        return ofd::Boundary{p.marquee_x, p.marquee_y, p.marquee_width, p.marquee_height};
      }
      return std::nullopt;
    });
  });
  // The handle being dragged: the pointer's mode while it names one, else None.
  auto active = ui::use_memo<ResizeHandle>([state] {
    std::uint8_t mode = state.pointer_state.with([](const PointerState& p) { return p.mode; });
    // Idle (11) and panning (19) become kNone, so a frame's cursor is "default" then, not
    // "grabbing".
    return mode <= static_cast<std::uint8_t>(ResizeHandle::kNone) ? static_cast<ResizeHandle>(mode)
                                                                   : ResizeHandle::kNone;
  });

  std::vector<SelectionFrame> shown = frames.get();
  fmt::print("Selected items : {}\n", frames_debug_text(shown));

  // Being positioned, the overlay is the origin for its absolutely placed children. They inherit
  // "none" for pointer events, which the handles override with "auto".
  ui::Node overlay = ui::h("div")
                         .cls("selection-overlay")
                         .style("position", "relative")
                         .style("top", "0")
                         .style("left", "0")
                         .style("width", "100%")
                         .style("height", "100%")
                         .style("pointer-events", "none")
                         .style("z-index", "100");
  if (auto rect = marquee.get()) {
    overlay.child(ui::h("div").cls("selected-boundary").attr(
        "style", fmt::format("position: absolute;border: 2px solid #F59E0B;left: {}px; top: {}px; "
                             "width: {}px; height: {}px;",
                             ofd::format_f64(rect->x), ofd::format_f64(rect->y),
                             ofd::format_f64(rect->width), ofd::format_f64(rect->height))));
  }
  // Copied because the handler runs after this call has returned, when the props reference may no
  // longer be valid.
  auto context_menu = props.context_menu;
  overlay.children(selection_frame_nodes(
      shown, active.get(),
      HandleInput{.press = [state](ResizeHandle kind, const SelectionItem&,
                                   const ui::Event& e) { handle_resize_start(state, kind, e); },
                  .context_menu =
                      [context_menu](const SelectionItem& item, const ui::Event& e) {
                        // The menu opens at the client position, and the target and page come from
                        // the item, not from where the handle lies.
                        context_menu.set(ContextMenuState{.target_id = item.id,
                                                          .x = e.data.client_x,
                                                          .y = e.data.client_y,
                                                          .page_index = item.page_index});
                      }}));
  return ui::fragment({std::move(overlay), ui::h("style").text(kSelectionOverlayStyle)});
}

}  // namespace app
