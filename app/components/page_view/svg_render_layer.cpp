#include "app/components/page_view/svg_render_layer.h"

#include <fmt/format.h>

#include <cstdio>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "app/actions/document_actions.h"
#include "app/actions/view_actions.h"
#include "app/actions/document_read.h"
#include "app/components/page_view/welcome_screen.h"
#include "ofd/editor/document_editor.h"
#include "platform/uuid.h"
#include "ui/hooks.h"
#include "ui/task.h"

namespace app {

void rerender_current_page(const AppState& state, std::uint64_t index) {
  auto [editor, stamp, failed] = state.doc_state.with([index](const DocState& d) {
    const bool failed = index < d.pages.size() && d.pages[index].failed_stamp == d.doc_mod_stamp;
    return std::tuple(d.editor, d.doc_mod_stamp, failed);
  });
  // Drawing it has failed already for this state of the document.
  if (failed) return;
  fmt::print("render page: {}\n", index);
  std::fflush(stdout);
  std::expected<RenderedPage, std::string> page = std::unexpected(std::string("No editor available"));
  if (editor) {
    page = read_open_document(
        editor, [&](const ofd::OfdDocument& document) { return render_page(index, document, app_render_config()); });
  }
  if (!page) {
    fmt::print(stderr, "Failed to rerender page: {}\n", page.error());
    // A page with nothing to show says so, and is not asked for again
    // until the document changes; one drawn before keeps its picture.
    state.doc_state.update([&, stamp = stamp](DocState& d) {
      if (d.editor && d.doc_mod_stamp == stamp && index < d.pages.size() && !d.pages[index].content) {
        d.pages[index].failed_stamp = stamp;
      }
    });
    return;
  }
  state.doc_state.update([&](DocState& d) {
    if (index < d.pages.size()) d.pages[index] = std::move(*page);
  });
}

void load_selected_file(const AppState& state, std::string bytes) {
  ui::spawn([state, bytes = std::move(bytes)]() mutable {
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    // The text goes before the document is opened: a large file would
    // otherwise be held twice through the whole load.
    std::string().swap(bytes);
    (void)load_document(state, std::nullopt, std::move(data));
  });
}

ui::Node SvgRenderLayer() {
  AppState state = ui::use_context<AppState>();
  auto shown_stamp = ui::use_signal_with<std::string>([] { return platform::new_uuid_string(); });
  // The current page's markup, shared so that an unchanged page costs the
  // diff a pointer comparison instead of a copy of the whole SVG.
  auto current_page_svg = ui::use_memo<std::shared_ptr<const std::string>>(
      [state, last = std::make_shared<std::shared_ptr<const std::string>>()] {
        return state.doc_state.with([&](const DocState& d) {
          const std::string* content = nullptr;
          if (d.current_page < d.pages.size() && d.pages[d.current_page].content) {
            content = &*d.pages[d.current_page].content;
          }
          std::string_view text = content ? std::string_view(*content) : std::string_view();
          if (!*last || **last != text) *last = std::make_shared<const std::string>(text);
          return *last;
        });
      });
  // The stamp whose render is under way (empty: none).
  auto rendering = ui::use_hook<std::shared_ptr<std::string>>([] { return std::make_shared<std::string>(); });
  ui::use_effect([state, shown_stamp, rendering] {
    auto [stamp, index] = state.doc_state.with(
        [](const DocState& d) { return std::pair(d.doc_mod_stamp, d.current_page); });
    std::string shown = shown_stamp.peek();
    if (shown == stamp || *rendering == stamp) return;
    fmt::print("rerender_page {} - {}\n", stamp, shown);
    *rendering = stamp;
    ui::spawn([state, index, shown_stamp, rendering, stamp] {
      rerender_current_page(state, index);
      // The new key and the new page arrive in one update, so the page's
      // SVG is parsed once, into the fresh element, not first the old page
      // and then the new one.
      shown_stamp.set(stamp);
      rendering->clear();
    });
  });
  // Pages are drawn when first shown: the current one at once, its
  // neighbours on the worker threads so that paging on finds them drawn.
  ui::use_effect([state] {
    auto [index, missing, count] = state.doc_state.with([](const DocState& d) {
      const bool absent = d.current_page < d.pages.size() && !d.pages[d.current_page].content;
      return std::tuple(d.current_page, absent, d.pages.size());
    });
    if (count == 0) return;
    ui::spawn([state, index, missing] {
      if (missing) draw_pages(state, {index});
      request_pages(state, {index + 1, index > 0 ? index - 1 : index + 1});
    });
  });
  auto on_file = ui::use_callback<std::string>(
      [state](std::string bytes) { load_selected_file(state, std::move(bytes)); });

  auto [has_pages, unavailable, cut] = state.doc_state.with([](const DocState& d) {
    const RenderedPage* page = d.current_page < d.pages.size() ? &d.pages[d.current_page] : nullptr;
    const bool failed = page != nullptr && !page->content && !page->failed_stamp.empty();
    const bool drawn_in_part = page != nullptr && page->content && page->cut;
    return std::tuple(d.page_count != 0, failed, drawn_in_part);
  });
  if (!has_pages) return ui::component(WelcomeScreen, WelcomeScreenProps{on_file});
  ui::Node layer = ui::h("div");
  if (unavailable) {
    // An empty page would look like a page without content.
    layer.child(ui::h("div")
                    .cls("page-unavailable")
                    .text(current_language(state).text("page_unavailable")));
  } else {
    // The renderer escapes every text and value it writes into the SVG.
    layer.inner_html(current_page_svg.get());
  }
  layer.cls("svg-render-layer")
      .key(fmt::format("svg-layer-{}", shown_stamp.get()))
      .style("position", "absolute")
      .style("top", "0")
      .style("left", "0")
      .style("width", "100%")
      .style("height", "100%")
      .style("pointer-events", "none");
  if (!cut) return layer;
  // The picture alone would pass for the whole page.
  return ui::fragment({std::move(layer), ui::h("div")
                                             .cls("page-cut-note")
                                             .attr("role", "status")
                                             .text(current_language(state).text("page_cut"))});
}

}  // namespace app
