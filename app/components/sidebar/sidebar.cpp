#include "app/components/sidebar/sidebar.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/actions/document_actions.h"
#include "app/actions/edit_actions.h"
#include "app/actions/view_actions.h"
#include "app/components/sidebar/thumbnail.h"
#include "app/components/sidebar/visible_slots.h"
#include "app/state/app_state.h"
#include "ui/callback.h"
#include "ui/event.h"
#include "ui/hooks.h"
#include "ui/task.h"

namespace app {
namespace {

// Until the list has reported where it stands (it starts at its top, and
// reports only once it scrolls), the thumbnails within this many pages of
// the current one count as near the view.
constexpr std::uint64_t kThumbnailsNear = 8;

// The thumbnails that hold their page's markup and are drawn when missing:
// those near the visible part of the list, and the current page's, which is
// scrolled into view when it becomes current.
struct HeldThumbnails {
  SlotRange near;
  std::uint64_t current = 0;

  // The held pages among `count`, in order.
  std::vector<std::uint64_t> in_order(std::size_t count) const {
    std::vector<std::uint64_t> out;
    const std::size_t end = std::min(near.end, count);
    out.reserve(end - std::min(near.first, end) + 1);
    if (current < count && current < near.first) out.push_back(current);
    for (std::size_t i = near.first; i < end; ++i) out.push_back(i);
    if (current < count && current >= end) out.push_back(current);
    return out;
  }
};

// Stands in for the pages [first, end), none of them held: as long as their
// items would be (the stylesheet multiplies the slot by `--slots`), and
// empty, so that the list's scroll length and every held item's place are
// what they would be with every item there.
ui::Node far_pages(std::uint64_t first, std::uint64_t end) {
  return ui::h("div")
      .cls("thumbnail-spacer")
      .style("--slots", std::to_string(end - first))
      .key("far-" + std::to_string(first));
}

// `list`: where the list stood at its last scroll report. The slots are
// worked out for the current page count, so a page added or removed since
// counts too (a list that fits without scrolling holds every page).
HeldThumbnails held_thumbnails(const std::optional<ScrollAxis>& list, std::uint64_t current,
                               std::size_t count) {
  HeldThumbnails held{{}, current};
  if (list) {
    held.near = slots_near_view(*list, count);
  } else {
    held.near.first = current > kThumbnailsNear ? current - kThumbnailsNear : 0;
    held.near.end = static_cast<std::size_t>(
        std::min<std::uint64_t>(count, current + kThumbnailsNear + 1));
  }
  return held;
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
  // Where the list stood at its last scroll report; absent before the first
  // and whenever the list is not shown (a list shown again starts at its
  // top).
  auto list_scroll = ui::use_signal<std::optional<ScrollAxis>>(std::nullopt);
  auto select = ui::use_callback<std::uint64_t>(
      [state = state](std::uint64_t index) { (void)go_to_page(state, index); });

  // The held thumbnails whose pages are not drawn yet are drawn on the
  // worker threads.
  ui::use_effect([state = state, list_scroll] {
    const std::optional<ScrollAxis> view = list_scroll.get();
    const bool on = state.ui_state.with([](const UiState& s) { return s.sidebar_visible; });
    std::vector<std::size_t> wanted;
    const bool shown = state.doc_state.with([&](const DocState& doc) {
      if (!on || doc.pages.empty()) return false;
      const HeldThumbnails held = held_thumbnails(view, doc.current_page, doc.pages.size());
      // The current page first, then from where the user looks outwards:
      // the workers draw in this order.
      if (held.current < doc.pages.size() && !doc.pages[held.current].content) {
        wanted.push_back(held.current);
      }
      for (std::size_t i : middle_first(held.near)) {
        if (i != held.current && !doc.pages[i].content) wanted.push_back(i);
      }
      return true;
    });
    if (!shown) {
      if (view) list_scroll.set(std::nullopt);
      return;
    }
    if (!wanted.empty()) ui::spawn([state, wanted] { request_pages(state, wanted); });
  });

  std::vector<ui::Node> items;
  std::uint64_t total = 0;
  const std::optional<ScrollAxis> view = list_scroll.get();
  state.doc_state.with([&](const DocState& doc) {
    total = doc.page_count;
    if (!visible) return;
    const HeldThumbnails held = held_thumbnails(view, doc.current_page, doc.pages.size());
    const std::vector<std::uint64_t> pages = held.in_order(doc.pages.size());
    items.reserve(2 * pages.size() + 1);
    std::uint64_t next = 0;  // the first page not yet in the list
    for (std::uint64_t i : pages) {
      if (next < i) items.push_back(far_pages(next, i));
      ThumbnailProps props;
      props.index = i;
      props.selected = i == doc.current_page;
      props.on_select = select;
      props.markup = doc.pages[i].content;
      props.unavailable = !doc.pages[i].failed_stamp.empty();
      props.total = total;
      props.lang = &lang;
      items.push_back(ui::component(Thumbnail, std::move(props)).key(std::to_string(i)));
      next = i + 1;
    }
    if (next < doc.pages.size()) items.push_back(far_pages(next, doc.pages.size()));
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

  // The list reports where it stands as it scrolls; a new range of slots
  // near the view renders the list again, a scroll within the same range
  // does not.
  ui::Node list = ui::h("div").cls("thumbnail-list").children(std::move(items));
  list.on("scroll", [handle, list_scroll](const ui::Event& e) {
    const std::size_t count =
        handle.doc_state.with([](const DocState& d) { return d.pages.size(); });
    const ScrollAxis axis = scrolled_axis(e.data);
    const std::optional<ScrollAxis> last = list_scroll.peek();
    if (!last || slots_near_view(*last, count) != slots_near_view(axis, count)) {
      list_scroll.set(axis);
    }
  });

  return ui::h("div").cls("sidebar-container").child(
      ui::h("div")
          .cls("sidebar")
          .child(std::move(list))
          .child(ui::h("div").cls("sidebar-actions").child(std::move(add)).child(std::move(remove))));
}

}  // namespace app
