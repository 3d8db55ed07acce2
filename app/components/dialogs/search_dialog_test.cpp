/*
 * Plays the host of the search panel: callbacks write down each call as a line of text, and a
 * signal carries the props that a real host would pass. A test mounts the panel, types or presses
 * keys, then answers with show(), which replaces the hits and the current index and renders again.
 * Nothing answers a search or a step by itself, so the hits and the index stay put until the next
 * show(). The block calculation is also tested directly.
 */
#include "app/components/dialogs/search_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/state/app_state.h"
#include "ui/hooks.h"
#include "ui/testing/test_app.h"

namespace app {
namespace {

using ui::testing::TestApp;
using ::testing::ElementsAre;

// The props the host would pass; the test changes them between renders.
ui::Signal<SearchDialogProps>* g_props = nullptr;

// Reading through get() ties this component to the signal, so setting new props renders the panel
// again.
ui::Node Host() { return ui::component(SearchDialog, g_props->get()); }

SearchResult hit(std::string id, std::string text, SelectionItemType kind = SelectionItemType::kText,
                 std::uint64_t page = 0) {
  SearchResult r;
  r.id = std::move(id);
  r.text = std::move(text);
  r.kind = kind;
  r.page_index = page;
  return r;
}

class SearchDialogTest : public ::testing::Test {
 protected:
  // signal_ takes a copy of props_. A later change to props_, such as a test adding on_select,
  // reaches the panel only with the next show().
  SearchDialogTest() {
    props_.results = {};
    props_.on_search = ui::Callback<std::string>([this](std::string q) { calls_.push_back("search " + q); });
    props_.on_prev = ui::Callback<>([this] { calls_.push_back("prev"); });
    props_.on_next = ui::Callback<>([this] { calls_.push_back("next"); });
    props_.on_close = ui::Callback<>([this] { calls_.push_back("close"); });
    signal_ = ui::Signal<SearchDialogProps>::standalone(props_);
    g_props = &signal_;
  }

  // Kept apart from the constructor so that a test can change state_ first. The state has to be
  // provided before mounting, because the panel asks for it during its first render.
  void mount() {
    t_.runtime().provide(state_);
    t_.mount(ui::component(Host));
  }
  void show(std::vector<SearchResult> results, std::size_t index) {
    // The count is taken before the vector is moved from; the other way round it would no longer
    // be reliable. The flush then brings the DOM up to date before the test looks at it.
    props_.total_results = results.size();
    props_.results = std::move(results);
    props_.current_index = index;
    signal_.set(props_);
    t_.runtime().flush();
  }
  // Fails the test unless exactly one element has the class, but still returns an id: the first
  // one found, or 0 when there is none.
  ui::NodeId one(const char* cls) {
    auto found = t_.dom().find_class(cls);
    EXPECT_EQ(found.size(), 1u) << cls;
    return found.empty() ? 0 : found[0];
  }
  std::string cls(ui::NodeId id) { return t_.dom().attr(id, "class").value_or(""); }
  std::vector<std::string> classes(const char* of) {
    std::vector<std::string> out;
    for (ui::NodeId id : t_.dom().find_class(of)) out.push_back(cls(id));
    return out;
  }

  // t_ comes last so that it is destroyed first: the mounted tree holds callbacks into calls_ and
  // reads the state and the signal.
  AppState state_ = AppState::create_standalone();
  SearchDialogProps props_;
  ui::Signal<SearchDialogProps> signal_;
  std::vector<std::string> calls_;
  TestApp t_;
};

TEST_F(SearchDialogTest, EmptyQueryShowsNeitherListNorNoResultText) {
  mount();
  // The trailing space belongs to the expected value: the panel joins the base name and an empty
  // theme slot with a space. Lookup by class still finds the element, so only the exact comparison
  // notices it.
  EXPECT_EQ(cls(one("search-overlay")), "search-overlay ");
  EXPECT_EQ(cls(one("search-dialog")), "search-dialog ");
  ui::NodeId input = one("search-input");
  EXPECT_EQ(cls(input), "search-input ");
  EXPECT_EQ(t_.dom().attr(input, "placeholder"), "查找");
  EXPECT_EQ(t_.dom().attr(input, "type"), "text");
  EXPECT_EQ(t_.dom().focused(), input);
  EXPECT_EQ(t_.dom().text(one("search-close-btn")), "✕");
  EXPECT_TRUE(t_.dom().find_class("search-results-list").empty());
  EXPECT_TRUE(t_.dom().find_class("search-no-results").empty());
  auto buttons = t_.dom().find_class("search-nav-btn");
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(t_.dom().text(buttons[0]), "上一个");
  EXPECT_EQ(t_.dom().text(buttons[1]), "下一个");
  EXPECT_TRUE(t_.dom().attr(buttons[0], "disabled").has_value());
  // The status element is there without hits too, just with no text, rather than showing "0/0".
  EXPECT_EQ(t_.dom().text(one("search-status")), "");
}

TEST_F(SearchDialogTest, TypingSearchesAndShowsTheHitsWithTheCurrentOneActive) {
  mount();
  t_.type_text(one("search-input"), "ke");
  // type_text delivers the whole text as one input event, hence one search and not one for each
  // letter.
  EXPECT_THAT(calls_, ElementsAre("search ke"));
  // No results yet: the host has not answered.
  EXPECT_EQ(t_.dom().text(one("search-no-results")), "未找到匹配内容");
  EXPECT_EQ(t_.dom().text(one("search-status")), "");

  // The kinds cover all three icon classes: a path is neither text nor annotation and falls to
  // "icon-other", with the annotation's symbol. The second hit has page index 2 and is current, so
  // it should read page 3 and the status 2/5.
  show({hit("a", "Key"), hit("b", "key", SelectionItemType::kAnnotation, 2), hit("c", "kE", SelectionItemType::kPath),
        hit("d", "KE"), hit("e", "ke")},
       1);
  EXPECT_TRUE(t_.dom().find_class("search-no-results").empty());
  EXPECT_THAT(classes("search-result-item"),
              ElementsAre("search-result-item", "search-result-item active", "search-result-item",
                          "search-result-item", "search-result-item"));
  EXPECT_THAT(classes("result-icon"), ElementsAre("result-icon icon-text", "result-icon icon-annotation",
                                                  "result-icon icon-other", "result-icon icon-text",
                                                  "result-icon icon-text"));
  auto icons = t_.dom().find_class("result-icon");
  EXPECT_EQ(t_.dom().text(icons[0]), "📝");
  EXPECT_EQ(t_.dom().text(icons[1]), "💬");
  EXPECT_EQ(t_.dom().text(icons[2]), "💬");
  auto texts = t_.dom().find_class("result-text");
  EXPECT_EQ(t_.dom().text(texts[0]), "Key");
  auto pages = t_.dom().find_class("result-page");
  EXPECT_EQ(t_.dom().text(pages[0]), "第 1 页");
  EXPECT_EQ(t_.dom().text(pages[1]), "第 3 页");
  EXPECT_EQ(t_.dom().text(one("search-status")), "2/5");
  for (ui::NodeId b : t_.dom().find_class("search-nav-btn")) EXPECT_FALSE(t_.dom().attr(b, "disabled").has_value());

  // A hit's text is shown as text, never as markup.
  show({hit("x", "<b>key</b>")}, 0);
  EXPECT_EQ(t_.dom().text(one("result-text")), "<b>key</b>");
  // Had the text been parsed as markup, an element "b" would exist.
  EXPECT_TRUE(t_.dom().find_tag("b").empty());
}

TEST_F(SearchDialogTest, KeysButtonsAndClicksReachTheHost) {
  mount();
  ui::NodeId input = one("search-input");
  t_.type_text(input, "k");
  show({hit("a", "k"), hit("b", "k")}, 0);
  t_.key_down(input, "Enter");
  // The last argument holds Shift, which turns Enter from next into previous.
  t_.key_down(input, "Enter", false, true);
  t_.key_down(input, "Escape");
  t_.key_down(input, "ArrowUp");    // no on_select: nothing
  t_.key_down(input, "ArrowDown");
  t_.key_down(input, "a");
  auto buttons = t_.dom().find_class("search-nav-btn");
  t_.click(buttons[0]);
  t_.click(buttons[1]);
  t_.click(t_.dom().find_class("search-result-item")[1]);  // no on_select: nothing
  t_.click(one("search-dialog"));                          // inside: does not close
  t_.click(one("search-close-btn"));
  t_.click(one("search-overlay"));
  // Nine of the inputs above leave a line or not in a fixed order: the arrows, the letter, the row
  // and the click inside the panel add nothing. The two closes at the end are one from the ✕
  // button and one from the overlay, which shows that the button's click does not reach the
  // overlay as well.
  EXPECT_THAT(calls_, ElementsAre("search k", "next", "prev", "close", "prev", "next", "close", "close"));
}

TEST_F(SearchDialogTest, ArrowKeysAndItemClicksChooseThroughOnSelectWithWrapAround) {
  std::vector<std::size_t> chosen;
  // Captures a local by reference, so `chosen` has to outlive the key presses and clicks below.
  props_.on_select = ui::Callback<std::size_t>([&](std::size_t i) { chosen.push_back(i); });
  mount();
  ui::NodeId input = one("search-input");
  t_.type_text(input, "k");
  show({hit("a", "k"), hit("b", "k"), hit("c", "k")}, 0);
  t_.key_down(input, "ArrowUp");
  t_.key_down(input, "ArrowDown");
  show(props_.results, 2);
  t_.key_down(input, "ArrowDown");
  t_.key_down(input, "ArrowUp");
  t_.click(t_.dom().find_class("search-result-item")[1]);
  // Choosing does not move the index, so both first keys count from 0: up wraps to 2, down gives
  // 1. With index 2, down wraps to 0 and up gives 1. The last 1 is the clicked row.
  EXPECT_THAT(chosen, ElementsAre(2u, 1u, 0u, 1u, 1u));
}

TEST_F(SearchDialogTest, TheQueryStartsFromTheUiStateAndClearingItEmptiesTheView) {
  // Has to come before mount(), since the query takes its starting text when the panel is first
  // rendered.
  state_.ui_state.update([](UiState& s) { s.search_text = "pre"; });
  mount();
  EXPECT_EQ(t_.dom().value(one("search-input")), "pre");
  EXPECT_EQ(t_.dom().text(one("search-no-results")), "未找到匹配内容");
  show({hit("a", "pre")}, 0);
  EXPECT_EQ(t_.dom().find_class("search-result-item").size(), 1u);
  t_.type_text(one("search-input"), "");
  show({}, 0);
  EXPECT_TRUE(t_.dom().find_class("search-results-list").empty());
  EXPECT_TRUE(t_.dom().find_class("search-no-results").empty());
  EXPECT_EQ(t_.dom().text(one("search-status")), "");
  // The starting text "pre" triggers no search of its own; the one entry comes from clearing the
  // field, which searches for the empty string.
  EXPECT_THAT(calls_, ElementsAre("search "));
}

}  // namespace
}  // namespace app

namespace app {
namespace {

TEST_F(SearchDialogTest, ThousandsOfHitsListTheBlockOfTheCurrentOne) {
  mount();
  t_.type_text(one("search-input"), "k");
  std::vector<SearchResult> many;
  // Texts run from k0 to k4999, so the first row's text tells which block is listed.
  for (int i = 0; i < 5000; ++i) many.push_back(hit("t" + std::to_string(i), "k" + std::to_string(i)));
  const auto t0 = std::chrono::steady_clock::now();
  show(many, 0);
  const auto t1 = std::chrono::steady_clock::now();
  show(many, 1);  // one step: only two rows change
  const auto t2 = std::chrono::steady_clock::now();
  auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  // The times are only printed; no limit is checked, so a slow machine cannot fail the test.
  std::printf("5000 hits: first render %.1f ms, one step %.1f ms\n", ms(t0, t1), ms(t1, t2));
  auto rows = t_.dom().find_class("search-result-item");
  ASSERT_EQ(rows.size(), 100u);
  EXPECT_EQ(t_.dom().text(t_.dom().find_class("result-text")[0]), "k0");
  EXPECT_EQ(t_.dom().attr(rows[1], "class"), "search-result-item active");
  EXPECT_EQ(t_.dom().text(one("search-status")), "2/5000");

  show(many, 4999);
  // Fetched again because the block has changed, and the ids from before need not belong to the
  // rows now shown.
  rows = t_.dom().find_class("search-result-item");
  // 4999 / 100 * 100 is 4900, so the last block starts at k4900 and its hundredth row is the
  // current hit.
  EXPECT_EQ(t_.dom().text(t_.dom().find_class("result-text")[0]), "k4900");
  EXPECT_EQ(t_.dom().attr(rows.back(), "class"), "search-result-item active");
  EXPECT_EQ(t_.dom().text(one("search-status")), "5000/5000");

  EXPECT_EQ(listed_results(250, 0), (ListedRange{0, 100}));
  EXPECT_EQ(listed_results(250, 130), (ListedRange{100, 200}));
  // The last block is short: it holds the 50 hits left over.
  EXPECT_EQ(listed_results(250, 249), (ListedRange{200, 250}));
  EXPECT_EQ(listed_results(3, 2), (ListedRange{0, 3}));
  EXPECT_EQ(listed_results(3, 7), (ListedRange{0, 3}));  // a stale index lists the first block
}

}  // namespace
}  // namespace app
