#include "app/components/sidebar/sidebar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "app/actions/view_actions.h"
#include "app/components/testing/app_state_host.h"
#include "app/state/app_state.h"
#include "ui/testing/test_app.h"

namespace app {
namespace {

using testing::class_of;
using testing::host_with;
using testing::LoadedSample;
using testing::only;
using testing::texts_of;
using ui::testing::TestApp;

// Pages without an editor: enough for the tree, not for the buttons.
void show_pages(const AppState& state, int count, int without_markup) {
  state.doc_state.update([&](DocState& d) {
    d.pages.clear();
    for (int i = 0; i < count; ++i) {
      RenderedPage p;
      p.index = i;
      if (i != without_markup) p.content = "<svg id=\"p" + std::to_string(i) + "\"></svg>";
      d.pages.push_back(p);
    }
    d.page_count = count;
    d.current_page = 1;
  });
}

// A page without markup at the end, as adding a page leaves it.
void append_page(const AppState& state) {
  state.doc_state.update([](DocState& d) {
    d.pages.push_back(RenderedPage{});
    d.pages.back().index = d.pages.size() - 1;
    d.page_count = d.pages.size();
  });
}

// The thumbnail list as the page holds it: the page of each item, told from
// its place among the slots (a spacer stands for as many as its `--slots`
// says), and the pages each spacer stands for, [first, end). Each item's
// title must name the page its place says, so a spacer of the wrong length
// shows.
struct ListShape {
  std::vector<std::size_t> items;
  std::vector<ui::NodeId> item_nodes;
  std::vector<std::pair<std::size_t, std::size_t>> spacers;
  std::size_t slots = 0;

  ui::NodeId item_of(std::size_t page) const {
    auto at = std::find(items.begin(), items.end(), page);
    return at == items.end() ? ui::NodeId{} : item_nodes[at - items.begin()];
  }
};

ListShape list_shape(TestApp& t) {
  ListShape shape;
  for (ui::NodeId id : t.dom().node(only(t, "thumbnail-list")).children) {
    const ui::testing::DomNode& node = t.dom().node(id);
    if (class_of(t, id) == "thumbnail-spacer") {
      EXPECT_TRUE(node.children.empty());
      std::size_t slots = 0;
      for (const auto& [name, value] : node.styles) {
        if (name == "--slots") slots = std::stoul(value);
      }
      EXPECT_GT(slots, 0u);
      shape.spacers.emplace_back(shape.slots, shape.slots + slots);
      shape.slots += slots;
      continue;
    }
    const std::string title = t.dom().text(t.dom().node(node.children.at(1)).children.at(0));
    EXPECT_NE(title.find(" " + std::to_string(shape.slots + 1) + "/ "), std::string::npos)
        << title << " at slot " << shape.slots;
    shape.items.push_back(shape.slots++);
    shape.item_nodes.push_back(id);
  }
  return shape;
}

// The pages whose thumbnails hold their page's markup.
std::vector<std::size_t> holding_markup(TestApp& t) {
  const ListShape shape = list_shape(t);
  std::vector<std::size_t> out;
  for (std::size_t k = 0; k < shape.items.size(); ++k) {
    const auto& html = t.dom().node(t.dom().node(shape.item_nodes[k]).children.front()).inner_html;
    if (html && !html->empty()) out.push_back(shape.items[k]);
  }
  return out;
}

// The preview of page `i`'s thumbnail (which must be in the list).
const ui::testing::DomNode& preview_of(TestApp& t, std::size_t i) {
  return t.dom().node(t.dom().node(list_shape(t).item_of(i)).children.at(0));
}

std::vector<std::size_t> indices(std::size_t first, std::size_t end) {
  std::vector<std::size_t> out;
  for (std::size_t i = first; i < end; ++i) out.push_back(i);
  return out;
}

// A scroll of the thumbnail list, as the page reports it.
void scroll_list(TestApp& t, double top, double client_height, double scroll_height) {
  ui::EventData d;
  d.scroll_top = top;
  d.client_height = client_height;
  d.scroll_height = scroll_height;
  d.client_width = d.scroll_width = 236;
  t.fire(only(t, "thumbnail-list"), "scroll", d);
}

TEST(Sidebar, OnlyThumbnailsNearTheViewHoldMarkup) {
  AppState state = AppState::create_standalone();
  TestApp t;
  t.mount(host_with(state, ui::component(Sidebar)));
  show_pages(state, 200, 5);
  t.runtime().flush();
  ListShape shape = list_shape(t);
  ASSERT_EQ(shape.slots, 200u);
  // Before the list reports a position: the pages around the current one
  // have items, a page among them that is not drawn shows the placeholder,
  // and one spacer stands for the rest.
  EXPECT_EQ(shape.items, indices(0, 10));
  EXPECT_EQ(shape.spacers, (std::vector<std::pair<std::size_t, std::size_t>>{{10, 200}}));
  std::vector<std::size_t> want = indices(0, 10);
  want.erase(want.begin() + 5);
  EXPECT_EQ(holding_markup(t), want);
  const ui::NodeId placeholder = t.dom().node(shape.item_of(5)).children.front();
  EXPECT_EQ(class_of(t, placeholder), "thumbnail-preview placeholder");
  EXPECT_EQ(t.dom().text(placeholder), "加载 OFD 文档中...");
  EXPECT_EQ(t.dom().find_class("thumbnail-title").size(), 10u);
  show_pages(state, 200, -1);
  t.runtime().flush();

  // 200 slots of 200 px, 800 px shown from 10100 px: slots 50 to 54 are in
  // view, one view's length either side adds 46 to 58; the current page
  // keeps its picture, with a spacer on each side.
  scroll_list(t, 10100, 800, 40000);
  want = {1};
  for (std::size_t i : indices(46, 59)) want.push_back(i);
  EXPECT_EQ(holding_markup(t), want);
  shape = list_shape(t);
  EXPECT_EQ(shape.items, want);
  EXPECT_EQ(shape.spacers,
            (std::vector<std::pair<std::size_t, std::size_t>>{{0, 1}, {2, 46}, {59, 200}}));
  // A page added at the end renders the held items (their texts hold the
  // page count), the new page's slot and the last spacer, nothing else.
  t.take_log();
  append_page(state);
  t.runtime().flush();
  EXPECT_LT(t.take_log().size(), 4 * want.size() + 10);
  EXPECT_EQ(list_shape(t).slots, 201u);
  EXPECT_EQ(list_shape(t).spacers.back(), (std::pair<std::size_t, std::size_t>{59, 201}));
  state.doc_state.update([](DocState& d) {
    d.pages.pop_back();
    d.page_count = 200;
  });
  t.runtime().flush();
  EXPECT_EQ(preview_of(t, 50).inner_html,
            "<svg id=\"p50\"></svg>");
  EXPECT_EQ(list_shape(t).slots, 200u);
  // A scroll within the same slots changes nothing in the page.
  t.take_log();
  scroll_list(t, 10150, 800, 40000);
  EXPECT_TRUE(t.take_log().empty());
  // A list that shows nothing (no height) keeps only the current page's.
  scroll_list(t, 0, 0, 40000);
  EXPECT_EQ(holding_markup(t), (std::vector<std::size_t>{1}));
  EXPECT_EQ(list_shape(t).items, (std::vector<std::size_t>{1}));
  // The end of the list.
  scroll_list(t, 39200, 800, 40000);
  want = {1};
  for (std::size_t i : indices(192, 200)) want.push_back(i);
  EXPECT_EQ(holding_markup(t), want);
  EXPECT_EQ(list_shape(t).spacers,
            (std::vector<std::pair<std::size_t, std::size_t>>{{0, 1}, {2, 192}}));
  EXPECT_TRUE(t.failures().empty());
}

TEST(Sidebar, APageAddedToAListThatFitsHoldsItsTexts) {
  AppState state = AppState::create_standalone();
  TestApp t;
  t.mount(host_with(state, ui::component(Sidebar)));
  show_pages(state, 3, -1);
  t.runtime().flush();
  // Three slots in a list that shows them all without scrolling.
  scroll_list(t, 0, 800, 700);
  EXPECT_EQ(holding_markup(t), indices(0, 3));
  append_page(state);
  t.runtime().flush();
  EXPECT_TRUE(list_shape(t).spacers.empty());
  EXPECT_EQ(texts_of(t, "thumbnail-title").back(), "页面 4/ 4");
  EXPECT_EQ(class_of(t, preview_of(t, 3).id), "thumbnail-preview placeholder");
  EXPECT_TRUE(t.failures().empty());
}

TEST(Sidebar, TheCurrentThumbnailIsScrolledIntoViewWhenThePageChanges) {
  AppState state = AppState::create_standalone();
  TestApp t;
  t.mount(host_with(state, ui::component(Sidebar)));
  show_pages(state, 40, -1);
  t.runtime().flush();
  const ui::NodeId second = list_shape(t).item_of(1);
  EXPECT_EQ(t.dom().revealed(), (std::vector<ui::NodeId>{second}));

  // A page far from the view becomes current: it gets an item between two
  // spacers, which is scrolled to and holds its picture at once.
  scroll_list(t, 0, 800, 8000);
  std::vector<std::size_t> want = indices(0, 8);
  state.doc_state.update([](DocState& d) { d.current_page = 30; });
  t.runtime().flush();
  EXPECT_EQ(t.dom().revealed(), (std::vector<ui::NodeId>{second, list_shape(t).item_of(30)}));
  want.push_back(30);
  EXPECT_EQ(holding_markup(t), want);
  EXPECT_EQ(list_shape(t).spacers,
            (std::vector<std::pair<std::size_t, std::size_t>>{{8, 30}, {31, 40}}));
  // Scrolling elsewhere does not bring the list back to the current page.
  scroll_list(t, 4000, 800, 8000);
  EXPECT_EQ(t.dom().revealed().size(), 2u);
  want = indices(16, 28);
  want.push_back(30);
  EXPECT_EQ(holding_markup(t), want);

  // A list shown again starts at its top: the pages around the current one
  // hold their pictures until it reports a position, and its item is
  // scrolled to.
  toggle_sidebar(state);
  t.runtime().flush();
  toggle_sidebar(state);
  t.runtime().flush();
  const ListShape shape = list_shape(t);
  EXPECT_EQ(shape.slots, 40u);
  EXPECT_EQ(t.dom().revealed().back(), shape.item_of(30));
  EXPECT_EQ(holding_markup(t), indices(22, 39));
  EXPECT_TRUE(t.failures().empty());
}

TEST(Sidebar, HeldPagesAreDrawnOnTheWorkersWhenScrolledTo) {
  LoadedSample sample("libofd-sample1-12pages.ofd");
  const AppState& state = sample.state;
  auto drawn = [&] {
    std::vector<std::size_t> out;
    for (const RenderedPage& p : state.doc_state.peek().pages) {
      if (p.content) out.push_back(p.index);
    }
    return out;
  };
  TestApp t;
  auto run_until = [&](std::size_t count) {
    // Generous for a loaded machine: the loop ends as soon as they are drawn.
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (drawn().size() < count && std::chrono::steady_clock::now() < end) {
      t.loop().run_until_idle();
      t.loop().wait_for_post(std::chrono::milliseconds(10));
    }
    t.loop().run_until_idle();
  };
  ASSERT_EQ(drawn(), (std::vector<std::size_t>{0}));  // the load draws the first page
  t.mount(host_with(state, ui::component(Sidebar)));
  run_until(9);
  EXPECT_EQ(drawn(), indices(0, 9));
  EXPECT_EQ(holding_markup(t), indices(0, 9));

  // 12 slots of 200 px, 400 px shown at the end: slots 8 to 11 are near.
  scroll_list(t, 2000, 400, 2400);
  run_until(12);
  EXPECT_EQ(drawn(), indices(0, 12));
  EXPECT_EQ(holding_markup(t), (std::vector<std::size_t>{0, 8, 9, 10, 11}));
  EXPECT_EQ(preview_of(t, 11).inner_html,
            state.doc_state.peek().pages[11].content);
}

TEST(Sidebar, HiddenWithoutPagesOrWhenSwitchedOff) {
  AppState state = AppState::create_standalone();
  TestApp t;
  t.mount(host_with(state, ui::component(Sidebar)));
  ui::NodeId container = only(t, "sidebar-container");
  EXPECT_EQ(class_of(t, container), "sidebar-container hidden");
  EXPECT_TRUE(t.dom().node(container).children.empty());

  show_pages(state, 3, -1);
  t.runtime().flush();
  EXPECT_EQ(class_of(t, only(t, "sidebar-container")), "sidebar-container");
  toggle_sidebar(state);
  t.runtime().flush();
  EXPECT_EQ(class_of(t, only(t, "sidebar-container")), "sidebar-container hidden");
  EXPECT_TRUE(t.dom().find_class("thumbnail-item").empty());
  toggle_sidebar(state);
  t.runtime().flush();
  EXPECT_EQ(class_of(t, t.dom().find_class("thumbnail-item")[1]), "thumbnail-item selected");
  EXPECT_TRUE(t.failures().empty());
}

TEST(Sidebar, ThumbnailsInBothLanguages) {
  AppState state = AppState::create_standalone();
  TestApp t;
  t.mount(host_with(state, ui::component(Sidebar)));
  show_pages(state, 5, 4);
  t.runtime().flush();

  auto items = t.dom().find_class("thumbnail-item");
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(class_of(t, items[0]), "thumbnail-item");
  EXPECT_EQ(class_of(t, items[1]), "thumbnail-item selected");
  auto previews = t.dom().find_class("thumbnail-preview");
  ASSERT_EQ(previews.size(), 5u);
  EXPECT_EQ(t.dom().node(previews[2]).inner_html, "<svg id=\"p2\"></svg>");
  EXPECT_EQ(class_of(t, previews[4]), "thumbnail-preview placeholder");
  EXPECT_EQ(t.dom().text(previews[4]), "加载 OFD 文档中...");
  EXPECT_EQ(texts_of(t, "thumbnail-title"),
            (std::vector<std::string>{"页面 1/ 5", "页面 2/ 5", "页面 3/ 5", "页面 4/ 5",
                                      "页面 5/ 5"}));
  ui::NodeId hidden_line = t.dom().find_class("thumbnail-page")[1];
  EXPECT_EQ(t.dom().text(hidden_line), "页码 2 / 5");
  EXPECT_EQ(t.dom().attr(hidden_line, "style"), "display: none;");
  auto buttons = t.dom().find_class("sidebar-btn");
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(class_of(t, buttons[0]), "sidebar-btn sidebar-btn-add");
  EXPECT_EQ(t.dom().text(buttons[0]), "➕添加页面");
  EXPECT_EQ(class_of(t, buttons[1]), "sidebar-btn sidebar-btn-delete");
  EXPECT_EQ(t.dom().text(buttons[1]), "🗑️删除页面");
  EXPECT_FALSE(t.dom().attr(buttons[1], "disabled"));

  // A page that could not be drawn says so instead of loading for ever.
  state.doc_state.update([](DocState& d) { d.pages[4].failed_stamp = d.doc_mod_stamp; });
  t.runtime().flush();
  previews = t.dom().find_class("thumbnail-preview");
  EXPECT_EQ(class_of(t, previews[4]), "thumbnail-preview placeholder unavailable");
  EXPECT_EQ(t.dom().text(previews[4]), "此页无法显示");

  toggle_language(state);
  t.runtime().flush();
  EXPECT_EQ(texts_of(t, "thumbnail-title")[1], "Page 2/ 5");
  EXPECT_EQ(t.dom().text(t.dom().find_class("thumbnail-preview")[4]), "This page cannot be shown");
  state.doc_state.update([](DocState& d) { d.pages[4].failed_stamp.clear(); });
  t.runtime().flush();
  EXPECT_EQ(t.dom().text(t.dom().find_class("thumbnail-preview")[4]), "Loading OFD document...");
  buttons = t.dom().find_class("sidebar-btn");
  EXPECT_EQ(t.dom().text(buttons[0]), "➕Add Page");
  EXPECT_EQ(t.dom().text(buttons[1]), "🗑️Delete Page");
}

TEST(Sidebar, NavigatesAddsAndDeletesTheCurrentPage) {
  LoadedSample sample("ofdrw-layout-Page5.ofd");
  const AppState& state = sample.state;
  TestApp t;
  t.mount(host_with(state, ui::component(Sidebar)));
  ASSERT_EQ(t.dom().find_class("thumbnail-item").size(), 5u);
  EXPECT_NE(t.dom().node(t.dom().find_class("thumbnail-preview")[0]).inner_html, std::nullopt);

  t.click(t.dom().find_class("thumbnail-preview")[2]);  // the click reaches the item
  EXPECT_EQ(state.doc_state.peek().current_page, 2u);
  EXPECT_EQ(class_of(t, t.dom().find_class("thumbnail-item")[2]), "thumbnail-item selected");

  // A new page goes to the end; the current page stays marked.
  t.click(only(t, "sidebar-btn-add"));
  EXPECT_EQ(state.doc_state.peek().page_count, 6u);
  EXPECT_EQ(texts_of(t, "thumbnail-title").back(), "页面 6/ 6");
  EXPECT_EQ(state.doc_state.peek().current_page, 2u);

  // Delete removes the current page, not the last one. Pictures arrive from
  // the workers; wait for page 4's so it cannot change under the comparison.
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!state.doc_state.peek().pages[3].content && std::chrono::steady_clock::now() < end) {
    t.loop().wait_for_post(std::chrono::milliseconds(10));
    t.loop().run_until_idle();
  }
  ASSERT_TRUE(state.doc_state.peek().pages[3].content);
  std::string third = *state.doc_state.peek().pages[3].content;
  t.click(only(t, "sidebar-btn-delete"));
  DocState doc = state.doc_state.peek();
  EXPECT_EQ(doc.page_count, 5u);
  EXPECT_EQ(*doc.pages[2].content, third);
  EXPECT_EQ(t.dom().find_class("thumbnail-item").size(), 5u);

  // Deleting the last page while it is current moves the mark to the new last.
  t.click(t.dom().find_class("thumbnail-item")[4]);
  t.click(only(t, "sidebar-btn-delete"));
  EXPECT_EQ(state.doc_state.peek().current_page, 3u);
  EXPECT_EQ(class_of(t, t.dom().find_class("thumbnail-item")[3]), "thumbnail-item selected");
}

TEST(Sidebar, OnePageCannotBeDeleted) {
  LoadedSample sample("ofdrw-conv-helloworld.ofd");
  TestApp t;
  t.mount(host_with(sample.state, ui::component(Sidebar)));
  ui::NodeId remove = only(t, "sidebar-btn-delete");
  EXPECT_EQ(t.dom().attr(remove, "disabled"), "");
  t.click(remove);
  EXPECT_EQ(sample.state.doc_state.peek().page_count, 1u);
  EXPECT_EQ(t.dom().find_class("thumbnail-item").size(), 1u);
}

}  // namespace
}  // namespace app
