#include "app/components/sidebar/sidebar.h"

#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/actions/edit_actions.h"
#include "app/actions/view_actions.h"
#include "app/state/app_state.h"
#include "ui/event.h"
#include "ui/hooks.h"

namespace app {
namespace {

ui::Node thumbnail(const AppState& state, const LanguagePack& lang, const RenderedPage& page,
                   std::uint64_t index, std::uint64_t current, std::uint64_t total) {
  ui::Node preview = ui::h("div");
  if (page.content) {
    preview.cls("thumbnail-preview").inner_html(*page.content);
  } else {
    preview.cls("thumbnail-preview placeholder").child(ui::h("span").text(lang.text("loading")));
  }
  std::uint64_t n = index + 1;
  return ui::h("div")
      .key(std::to_string(index))
      .cls(index == current ? "thumbnail-item selected" : "thumbnail-item")
      .on("click", [state, index](const ui::Event&) { (void)go_to_page(state, index); })
      .child(std::move(preview))
      .child(ui::h("div")
                 .cls("thumbnail-info")
                 .child(ui::h("div")
                            .cls("thumbnail-title")
                            .text(fmt::format("{} {}/ {}", lang.text("page"), n, total)))
                 .child(ui::h("div")
                            .cls("thumbnail-page")
                            .attr("style", "display: none;")
                            .text(fmt::format("{} {} / {}", lang.text("page_count"), n, total))));
}

ui::Node action_button(std::string cls, std::string icon, std::string label) {
  return ui::h("button")
      .cls(std::move(cls))
      .child(ui::h("div").cls("sidebar-btn-icon").text(std::move(icon)))
      .child(ui::h("span").text(std::move(label)));
}

}  // namespace

ui::Node Sidebar() {
  auto& state = ui::use_context<AppState>();
  const LanguagePack& lang = current_language(state);
  bool visible = state.ui_state.with([](const UiState& s) { return s.sidebar_visible; });
  std::vector<ui::Node> items;
  std::uint64_t total = 0;
  // Built inside the read so that the pages' markup is copied only once,
  // into the thumbnails.
  state.doc_state.with([&](const DocState& doc) {
    total = doc.page_count;
    if (!visible) return;
    items.reserve(doc.pages.size());
    for (std::uint64_t i = 0; i < doc.pages.size(); ++i) {
      items.push_back(thumbnail(state, lang, doc.pages[i], i, doc.current_page, total));
    }
  });
  if (items.empty()) return ui::h("div").cls("sidebar-container hidden");

  AppState handle = state;
  ui::Node add = action_button("sidebar-btn sidebar-btn-add", "➕", lang.text("add_page"));
  add.on("click", [handle](const ui::Event&) { add_page(handle); });
  ui::Node remove =
      action_button("sidebar-btn sidebar-btn-delete", "🗑️", lang.text("delete_page"));
  remove.flag("disabled", total < 2).on("click", [handle](const ui::Event&) {
    auto [count, current] = handle.doc_state.with(
        [](const DocState& d) { return std::pair(d.page_count, d.current_page); });
    if (count > 1) (void)delete_page(handle, current);
  });

  return ui::h("div").cls("sidebar-container").child(
      ui::h("div")
          .cls("sidebar")
          .child(ui::h("div").cls("thumbnail-list").children(std::move(items)))
          .child(ui::h("div").cls("sidebar-actions").child(std::move(add)).child(std::move(remove))));
}

}  // namespace app
