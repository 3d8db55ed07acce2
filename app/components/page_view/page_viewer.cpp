#include "app/components/page_view/page_viewer.h"

#include <fmt/format.h>

#include <tuple>

#include "app/components/page_view/context_menu.h"
#include "app/components/page_view/interaction_layer.h"
#include "app/components/page_view/page_items.h"
#include "app/components/page_view/page_keys.h"
#include "app/components/page_view/page_metrics.h"
#include "app/components/page_view/page_pointer.h"
#include "app/components/page_view/svg_render_layer.h"
#include "ofd/base/number_text.h"
#include "ui/hooks.h"

namespace app {
namespace {

std::string px(double value) { return ofd::format_f64(value) + "px"; }

// An empty mark at the scroll area's origin, scrolled into view when it is
// created: a newly opened document starts at the top of its first page, not
// where the previous one was left. It is keyed by the document's editor, new
// at every load; the next editor is made while the previous one is still
// held, so two loads in a row never share the key.
ui::Node page_top_mark(const SharedEditor* editor) {
  return ui::h("div")
      .cls("page-top-mark")
      .style("position", "absolute")
      .style("top", "0")
      .style("left", "0")
      .style("width", "0")
      .style("height", "0")
      .reveal()
      .key(fmt::format("page-top-{}", fmt::ptr(editor)));
}

// The context menu of a right-clicked item. It lies outside the scaled,
// clipping page so that it is drawn whole at the window position of the
// click and can be kept inside the window; its backdrop covers the window.
ui::Node page_context_menu(const ContextMenuState& menu, ui::Callback<> on_close) {
  return ui::h("div").child(ui::component(ContextMenu, ContextMenuProps{
                                                           .x = menu.x,
                                                           .y = menu.y,
                                                           .target_id = menu.target_id,
                                                           .page_index = menu.page_index,
                                                           .area = std::nullopt,
                                                           .on_close = std::move(on_close),
                                                       }));
}

}  // namespace

std::pair<double, double> page_size_px(const DocState& doc) {
  if (doc.current_page < doc.pages.size()) {
    const RenderedPage& page = doc.pages[doc.current_page];
    return {page.width * kPxPerMm, page.height * kPxPerMm};
  }
  return {800.0, 600.0};
}

ui::Node PageViewer(const PageViewerProps&) {
  AppState state = ui::use_context<AppState>();
  auto size = ui::use_memo<std::pair<double, double>>(
      [state] { return state.doc_state.with([](const DocState& d) { return page_size_px(d); }); });
  auto pending_delta = ui::use_signal(ofd::Boundary{});
  auto context_menu = ui::use_signal(std::optional<ContextMenuState>());
  auto close_menu = ui::use_callback<>([context_menu] { context_menu.set(std::nullopt); });
  auto [width, height] = size.get();
  double z = state.ui_state.with([](const UiState& ui) { return ui.zoom; }) / 100.0;
  auto [page_count, current_page, editor] = state.doc_state.with(
      [](const DocState& d) { return std::tuple(d.page_count, d.current_page, d.editor.get()); });

  ui::Node wrapper = ui::h("div")
                         .cls("page-wrapper")
                         .style("grid-area", "1 / 1 / 2 / 2")
                         .style("width", px(width))
                         .style("height", px(height))
                         .style("transform", fmt::format("scale({})", ofd::format_f64(z)))
                         .style("transform-origin", "center center")
                         // The transform leaves the layout box at the unscaled
                         // size: margins of half the difference make the box
                         // the scaled page, so a page smaller than the view is
                         // placed whole, not pushed down and cut off.
                         .style("margin", fmt::format("{} {}", px((z - 1) * height / 2),
                                                      px((z - 1) * width / 2)))
                         .style("position", "relative")
                         .style("overflow", "hidden")
                         .child(ui::component(SvgRenderLayer));
  if (page_count != 0) {
    wrapper.child(ui::component(InteractionLayer, InteractionLayerProps{current_page, pending_delta, context_menu})
                      .key(fmt::format("int_{}", current_page)));
  }
  // A drag released outside the page never reaches the interaction layer;
  // end it here so the pointer does not stay pressed.
  auto release = [state, pending_delta](const ui::Event&) {
    if (!pointer_drag_open(state)) return;
    std::vector<SelectionItem> items = state.doc_state.with(
        [](const DocState& d) { return page_selection_items(d, d.current_page); });
    on_page_mouse_up(PagePointer{state, PageMetrics{}, pending_delta}, items);
  };
  // Focusable, so that a shortcut pressed over the welcome screen reaches
  // it and is answered; with a document the page's own layer answers.
  return ui::h("div")
      .cls("page-viewer")
      .attr("tabindex", "-1")
      .on("mouseup", release)
      .on("keydown", [state](const ui::Event& e) { on_page_view_key_down(state, e); })
      .child(ui::h("div")
                 .cls("scroll-area")
                 .style("flex", "1")
                 .style("overflow", "auto")
                 .style("position", "relative")
                 .child(ui::h("div")
                            .cls("grid-container")
                            .style("display", "grid")
                            // At the top of the view, centred across it.
                            .style("place-items", "start center")
                            .style("min-width", px(width * z))
                            .style("min-height", px(height * z))
                            .style("height", "100%")
                            .child(std::move(wrapper)))
                 .child(page_count != 0 ? page_top_mark(editor) : ui::none()))
      .child(context_menu.get() ? page_context_menu(*context_menu.get(), close_menu) : ui::none());
}

}  // namespace app
