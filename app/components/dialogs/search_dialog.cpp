/*
 * Builds the search panel from the host's hits and a local query signal. Typing updates that
 * signal and calls the host's search; the host answers with new props, and the next render picks
 * the list, the no-match text or nothing. Keys, rows and buttons only call back to the host, so
 * the current hit moves when the host passes a new index. For a long result list, only the block
 * around the current hit becomes rows.
 */
#include "app/components/dialogs/search_dialog.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "ui/event.h"
#include "ui/hooks.h"

namespace app {
namespace {

// The class slot that a theme would fill; this dialog always leaves it
// empty, so each class is its base name and one space.
std::string themed(std::string_view base) { return fmt::format("{} {}", base, ""); }

// `index` is the hit's place in the whole result list, not its row within the shown block, so it
// can be compared with current_index and handed to on_select as it is.
ui::Node result_item(const SearchResult& r, std::size_t index, const SearchDialogProps& props) {
  const bool is_text = r.kind == SelectionItemType::kText;
  // The class tells three kinds apart but the symbol only two: anything that is not text gets the
  // speech bubble.
  const char* icon_class = is_text                                       ? "icon-text"
                           : r.kind == SelectionItemType::kAnnotation ? "icon-annotation"
                                                                          : "icon-other";
  // Copied into the handler, which runs after this render's props may be gone.
  auto on_select = props.on_select;
  return ui::h("div")
      .cls(index == props.current_index ? "search-result-item active" : "search-result-item")
      .on("click",
          [on_select, index](const ui::Event&) {
            if (on_select) (*on_select)(index);
          })
      .child(ui::h("div")
                 .cls("result-content")
                 .child(ui::h("span").cls(fmt::format("result-icon {}", icon_class)).text(is_text ? "📝" : "💬"))
                 .child(ui::h("span").cls("result-text").text(r.text)))
      .child(ui::h("span").cls("result-page").text(fmt::format("第 {} 页", r.page_index + 1)));
}

}  // namespace

ListedRange listed_results(std::size_t count, std::size_t current_index) {
  // Integer division rounds down to the start of a block: index 130 gives 130 / 100 * 100 = 100,
  // and with 250 hits the range is [100, 200). An index at or past the count falls back to the
  // first block, and no hits give [0, 0).
  const std::size_t begin = current_index < count ? current_index / kListedResults * kListedResults : 0;
  return {begin, std::min(count, begin + kListedResults)};
}

ui::Node SearchDialog(const SearchDialogProps& props) {
  auto& state = ui::use_context<AppState>();
  // The UI state only supplies the starting text; from then on the signal holds what is typed, and
  // nothing here writes it back to the state.
  auto query = ui::use_signal_with<std::string>([&] { return state.ui_state.peek().search_text; });

  const bool has_results = props.total_results > 0;
  const std::string q = query.get();

  ui::Node results_area;
  if (!q.empty() && has_results) {
    // The range is cut to results.size(), so the loop stays inside the vector even when
    // current_index is out of date.
    const ListedRange listed = listed_results(props.results.size(), props.current_index);
    std::vector<ui::Node> items;
    items.reserve(listed.end - listed.begin);
    for (std::size_t i = listed.begin; i < listed.end; ++i) items.push_back(result_item(props.results[i], i, props));
    results_area = ui::h("div").cls("search-results-list").children(std::move(items));
  } else if (!q.empty()) {
    // With an empty query neither branch runs and results_area stays a default node.
    results_area = ui::h("div").cls("search-no-results").child(ui::h("span").text("未找到匹配内容"));
  }

  ui::Node status = ui::h("div").cls("search-status");
  if (has_results) {
    status.child(ui::h("span").text(fmt::format("{}/{}", props.current_index + 1, props.total_results)));
  }

  auto input =
      ui::h("input")
          .attr("type", "text")
          .cls(themed("search-input"))
          .attr("placeholder", "查找")
          .value(q)
          .autofocus()
          .on("input",
              [query, on_search = props.on_search](const ui::Event& e) {
                query.set(e.data.value);
                on_search(e.data.value);
              })
          .on("keydown", [n = props.results.size(), current = props.current_index, on_prev = props.on_prev,
                          on_next = props.on_next, on_close = props.on_close,
                          on_select = props.on_select](const ui::Event& e) {
            const std::string& key = e.data.key;
            if (key == "Enter") {
              if (e.data.shift) on_prev();
              else on_next();
            } else if (key == "Escape") {
              on_close();
            } else if (key == "ArrowUp" && n > 0 && on_select) {
              (*on_select)(current == 0 ? n - 1 : current - 1);
            } else if (key == "ArrowDown" && n > 0 && on_select) {
              (*on_select)((current + 1) % n);
            }
          });

  auto nav_button = [&](const char* label, ui::Callback<> action) {
    return ui::h("button")
        .cls(themed("search-nav-btn"))
        .flag("disabled", !has_results)
        .on("click", [action](const ui::Event&) { action(); })
        .text(label);
  };

  auto dialog =
      ui::h("div")
          .cls(themed("search-dialog"))
          .on("click", [](const ui::Event&) {}, ui::Policy::stop_propagation())
          .child(ui::h("div")
                     .cls("search-header")
                     .child(std::move(input))
                     .child(ui::h("button")
                                .cls(themed("search-close-btn"))
                                .on("click", [on_close = props.on_close](const ui::Event&) { on_close(); })
                                .text("✕")))
          .child(std::move(results_area))
          .child(ui::h("div")
                     .cls("search-footer")
                     .child(ui::h("div")
                                .cls("search-nav-buttons")
                                .child(nav_button("上一个", props.on_prev))
                                .child(nav_button("下一个", props.on_next)))
                     .child(std::move(status)));

  return ui::h("div")
      .cls(themed("search-overlay"))
      .on("click", [on_close = props.on_close](const ui::Event&) { on_close(); })
      .child(std::move(dialog));
}

}  // namespace app
