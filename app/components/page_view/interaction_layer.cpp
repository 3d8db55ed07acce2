/*
 * Lays a focusable element over the page and hands its events to the page's pointer, key and wheel
 * functions. Presses, releases and right-clicks are given the current page's items to test
 * against, and the results go into the shared state and the signals the page viewer passes in.
 * With a tool chosen, a canvas on top takes the strokes instead; a finished shape goes to the
 * insertion code, which can open a text box through a signal shared with this layer. Submitting or
 * cancelling that box ends in the insertion code too.
 */
#include "app/components/page_view/interaction_layer.h"

#include <optional>
#include <string>
#include <vector>

#include "app/components/drawing/font_points.h"
#include "app/components/drawing/insertion.h"
#include "app/components/drawing/path_canvas.h"
#include "app/components/page_view/page_items.h"
#include "app/components/page_view/page_keys.h"
#include "app/components/page_view/page_metrics.h"
#include "app/components/page_view/page_pointer.h"
#include "app/components/page_view/resize_handle.h"
#include "app/components/page_view/selection_overlay.h"
#include "app/components/text_input/text_input_area.h"
#include "app/state/app_state.h"
#include "ui/callback.h"
#include "ui/event.h"
#include "ui/hooks.h"

namespace app {
namespace {

// Presses, moves and releases inside a child that floats over the page
// (the text box, the drawing canvas) are the child's: the layer's hit test and
// marquee would read positions relative to that child.
ui::Node shielded(ui::Node child) {
  // The handler is empty because the policy does the work. Events bubble, so the child's own
  // listeners have run by the time they are stopped here.
  auto keep = [](const ui::Event&) {};
  return child.on("mousedown", keep, ui::Policy::stop_propagation())
      .on("mousemove", keep, ui::Policy::stop_propagation())
      .on("mouseup", keep, ui::Policy::stop_propagation())
      .on("contextmenu", keep, ui::Policy::prevent_and_stop());
}

// Ctrl+wheel zooms the page; a plain wheel scrolls the view as usual.
ui::Policy wheel_policy() {
  // The condition covers just the prevented default: without Ctrl the handler still runs, but the
  // browser keeps its scrolling.
  ui::Match ctrl;
  ctrl.ctrl = true;
  return ui::Policy{ui::Condition::when(ctrl), {}};
}

// The style's font size (points) in CSS pixels of the unzoomed page: the
// size the typed text will have on the page once inserted.
double text_box_font_px(const AppState& state) {
  // For example, 12 points are 12/72 inch or about 4.23 mm, which gives 16 px at 96 px an inch.
  // Zoom is left out because the page's scale applies it to the box as well.
  return font_points_to_mm(state.ui_state.with([](const UiState& ui) { return ui.draw_style.font_size; })) *
         kPxPerMm;
}

}  // namespace

ui::Node InteractionLayer(const InteractionLayerProps& props) {
  AppState state = ui::use_context<AppState>();
  std::uint64_t page_index = props.page_index;
  auto page_geometry = ui::use_signal(PageMetrics{});
  auto page_items = ui::use_memo<std::vector<SelectionItem>>([state, page_index] {
    return state.doc_state.with(
        [&](const DocState& d) { return page_selection_items(d, page_index); });
  });
  // The cursor follows the pointer mode, so a pan shows "grabbing" from the press to the release.
  auto cursor = ui::use_memo<std::string>([state] {
    return std::string(cursor_for_mode(
        state.pointer_state.with([](const PointerState& p) { return p.mode; })));
  });
  auto context_menu_state = props.context_menu;
  // The signal belongs to the page viewer and outlives this layer. Without the reset, a menu
  // opened on one page would stay over the next one or come back on return.
  ui::on_cleanup([context_menu_state] { context_menu_state.set(std::nullopt); });
  // Holds the box, in page millimetres, in which text is to be typed; empty means that no text box
  // is shown. The insertion functions get the same signal through `insert`, so they can open and
  // close the box from the callbacks below.
  auto pending_text_box = ui::use_signal(std::optional<ofd::Boundary>());
  InsertContext insert{state, pending_text_box, nullptr};
  auto finish_path = ui::use_callback<PathData>(
      [insert](const PathData& shape) { finish_drawn_path(insert, shape); });
  auto save_text = ui::use_callback<std::string, std::string>(
      [insert](const std::string& id, const std::string& text) { save_text_box(insert, id, text); });
  auto cancel_text = ui::use_callback<>([insert] { cancel_text_box(insert); });
  // Typing changes nothing in the document; the text is taken over on submit, so a cancelled box
  // leaves no edit behind.
  auto ignore_text = ui::use_callback<std::string, std::string>([](const std::string&, const std::string&) {});

  PagePointer pointer{state, page_geometry.peek(), props.pending_delta};
  // Lends the memo's list to a handler for the length of one call, so the items are not copied for
  // each event.
  auto with_items = [page_items](auto&& fn) {
    page_items.with([&](const std::vector<SelectionItem>& items) { fn(items); });
  };

  // A plain div takes no keyboard focus; the tabindex lets it, and with it the key handler gets
  // its events.
  ui::Node layer =
      ui::h("div")
          .cls("interaction-layer")
          .style("position", "absolute")
          .style("top", "0")
          .style("left", "0")
          .style("width", "100%")
          .style("height", "100%")
          .style("cursor", cursor.get())
          .style("z-index", "8")
          .attr("tabindex", "0")
          .on("keydown", [state](const ui::Event& e) { on_page_key_down(state, e); })
          .on("mousedown",
              [pointer, with_items](const ui::Event& e) {
                with_items([&](const auto& items) { on_page_mouse_down(pointer, items, e); });
              },
              page_mouse_down_policy())
          .on("mousemove", [pointer](const ui::Event& e) { on_page_mouse_move(pointer, e); },
              page_mouse_move_policy())
          .on("mouseup",
              [pointer, with_items](const ui::Event&) {
                with_items([&](const auto& items) { on_page_mouse_up(pointer, items); });
              })
          .on("contextmenu",
              [pointer, with_items, page_index, context_menu_state](const ui::Event& e) {
                with_items([&](const auto& items) {
                  // A right-click beside the items yields nothing and leaves the signal alone, so
                  // a menu already open stays. The browser's own menu is suppressed in both cases.
                  if (auto menu = context_menu_at(pointer, items, page_index, e)) {
                    context_menu_state.set(std::move(*menu));
                  }
                });
              },
              ui::Policy::prevent_default())
          .on("wheel", [state](const ui::Event& e) { on_page_wheel(state, e); }, wheel_policy())
          .child(ui::component(SelectionOverlay, SelectionOverlayProps{props.pending_delta, context_menu_state}));

  // The box is stored in millimetres and laid out in pixels of the unzoomed page, so a width of
  // 100 mm becomes about 378 px.
  if (auto box = pending_text_box.get()) {
    layer.child(shielded(ui::h("div").child(ui::component(
        TextInputArea, TextInputAreaProps{.x = box->x * kPxPerMm,
                                          .y = box->y * kPxPerMm,
                                          .width = box->width * kPxPerMm,
                                          .height = box->height * kPxPerMm,
                                          .id = "1",
                                          .value = "",
                                          .placeholder = "请输入...",
                                          .on_close = cancel_text,
                                          .on_change = ignore_text,
                                          .on_submit = save_text,
                                          .font_px = text_box_font_px(state)}))));
  }
  auto tool = state.ui_state.with([](const UiState& ui) { return ui.current_tool; });
  // The canvas is added last and covers the whole layer, so strokes reach it first. It goes with
  // the tool: once an insertion clears the current tool, the next render leaves it out and the
  // layer takes presses again.
  if (tool) {
    auto [width, height] = state.doc_state.with([&](const DocState& d) {
      // The index can lie past the end, as with index 0 while no pages are loaded. The fixed size
      // then stands in for a read outside the vector.
      return page_index < d.pages.size() ? std::pair(d.pages[page_index].width, d.pages[page_index].height)
                                         : std::pair(800.0, 600.0);
    });
    // The canvas's presses and releases are the drawing's, not the layer's.
    layer.child(shielded(ui::h("div")
                             .style("position", "absolute")
                             .style("top", "0")
                             .style("left", "0")
                             .style("width", "100%")
                             .style("height", "100%")
                             .child(ui::component(PathCanvas, PathCanvasProps{.stroke_color = "#FF0000",
                                                                              .fill_color = std::nullopt,
                                                                              .on_complete = finish_path,
                                                                              .width = width,
                                                                              .height = height,
                                                                              .stroke_width = 0.5,
                                                                              .grid_size = 10.0,
                                                                              .active = true,
                                                                              .show_grid = false,
                                                                              .tool = *tool}))));
  }
  return layer;
}

}  // namespace app
