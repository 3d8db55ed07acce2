// The exact edits sent for typical changes (operation logs), and the state
// the in-memory DOM ends in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ui/event.h"
#include "ui/hooks.h"
#include "ui/testing/test_app.h"

namespace ui {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using testing::TestApp;

using Log = std::vector<std::string>;

// A component whose rendered tree is whatever the test stores in `view`.
struct ViewProps {
  Signal<std::function<Node()>>* view;
  bool operator==(const ViewProps&) const = default;
};

// Hands its signal to the test through the prop pointer and renders whatever view it holds.
// Reading the signal here subscribes the component, so a set() from the test re-renders it. The
// initial view is none(), so the first view a test shows starts at id 1.
Node View(const ViewProps& p) {
  auto view = use_signal<std::function<Node()>>([] { return none(); });
  *p.view = view;
  return view.get()();
}

class DiffTest : public ::testing::Test {
 protected:
  void SetUp() override { app_.mount(component(View, ViewProps{&view_})); }
  void TearDown() override { EXPECT_TRUE(app_.failures().empty()); }

  // Renders `make()` and returns the edits it took.
  Log show(std::function<Node()> make) {
    // Discards edits left from earlier work, so the returned log holds only this change.
    app_.take_log();
    view_.set(std::move(make));
    // A write made outside a step only posts a flush to the loop, so the loop must run before
    // there are edits to read.
    app_.loop().run_until_idle();
    return app_.take_log();
  }

  // Key and text are the same string, so the text of the DOM spells the order of the keys.
  Node list(const std::vector<std::string>& keys) {
    std::vector<Node> items;
    for (const auto& k : keys) items.push_back(h("li").key(k).text(k));
    return h("ul").children(std::move(items));
  }

  TestApp app_;
  Signal<std::function<Node()>> view_;
};

// Ids follow document order (div 1, svg 2, rect 3, text 4). Each subtree is completed before it is
// inserted into its parent, so a single last insert under node 0 makes everything appear. The edit
// carries the text raw, and only the serialised HTML escapes it.
TEST_F(DiffTest, MountCreatesOffDocumentThenInserts) {
  Log log = show([] {
    return h("div").cls("a").style("width", "10px").child(svg("svg").child(svg("rect")))
        .text("x<y");
  });
  EXPECT_THAT(log, ElementsAre("create 1 div", "attr 1 class \"a\"", "style 1 width \"10px\"",
                               "create 2 svg svg", "create 3 rect svg", "insert 3 into 2",
                               "insert 2 into 1", "text 4 \"x<y\"", "insert 4 into 1",
                               "insert 1 into 0"));
  EXPECT_EQ(app_.dom().outer_html(1),
            "<div class=\"a\" style=\"width: 10px;\"><svg><rect></rect></svg>x&lt;y</div>");
}

// The second view drops title and top, adds lang and changes color and the text: one edit for each
// difference, on the same nodes 1 and 2. The third view equals the second and sends nothing.
TEST_F(DiffTest, OnlyChangedAttributesStylesAndTextAreSent) {
  show([] { return h("p").attr("title", "t").style("color", "red").style("top", "0").text("one"); });
  Log log = show([] { return h("p").attr("lang", "en").style("color", "blue").text("two"); });
  EXPECT_THAT(log, ElementsAre("attr 1 lang \"en\"", "rm_attr 1 title", "style 1 color \"blue\"",
                               "rm_style 1 top", "set_text 2 \"two\""));
  EXPECT_THAT(show([] { return h("p").attr("lang", "en").style("color", "blue").text("two"); }),
              ElementsAre());
}

// Nodes already in the right relative order stay put. From abcd to bcda, b, c and d keep their
// order, so only a (id 2) moves, and an insert without "before" appends it. A reversal keeps a in
// place and moves the other three, each before the node placed just ahead of it in the log.
TEST_F(DiffTest, KeyedListMovesTheFewestNodes) {
  struct Case {
    std::vector<std::string> before, after;
    Log expected;
  };
  // Ids: ul 1, then li/text pairs a=2/3, b=4/5, c=6/7, d=8/9.
  std::vector<Case> cases = {
      {{"a", "b", "c", "d"}, {"b", "c", "d", "a"}, {"insert 2 into 1"}},
      {{"a", "b", "c", "d"}, {"d", "a", "b", "c"}, {"insert 8 into 1 before 2"}},
      {{"a", "b", "c", "d"}, {"a", "c", "d"}, {"remove 4"}},
      {{"a", "b", "c", "d"},
       {"a", "x", "b", "c", "d"},
       {"create 10 li", "text 11 \"x\"", "insert 11 into 10", "insert 10 into 1 before 4"}},
      {{"a", "b", "c", "d"}, {"d", "c", "b", "a"},
       {"insert 4 into 1 before 2", "insert 6 into 1 before 4", "insert 8 into 1 before 6"}},
  };
  for (const Case& c : cases) {
    // A fresh app for each case restarts the ids, which the expected logs depend on.
    TestApp app;
    Signal<std::function<Node()>> view;
    app.mount(component(View, ViewProps{&view}));
    view.set([&] { return list(c.before); });
    app.loop().run_until_idle();
    app.take_log();
    view.set([&] { return list(c.after); });
    app.loop().run_until_idle();
    EXPECT_EQ(app.take_log(), c.expected);
    // Checks the final order separately from the log: the second case, for example, must read
    // "dabc".
    std::string order;
    for (NodeId li : app.dom().node(1).children) order += app.dom().text(li);
    std::string wanted;
    for (const auto& k : c.after) wanted += k;
    EXPECT_EQ(order, wanted);
  }
}

// The new element goes in before the old one is removed, so the old one still marks the position.
// The text node is created again too, although its content is the same.
TEST_F(DiffTest, ChangedKeyOrTagReplacesTheElement) {
  show([] { return h("div").key("one").text("x"); });
  EXPECT_THAT(show([] { return h("div").key("two").text("x"); }),
              ElementsAre("create 3 div", "text 4 \"x\"", "insert 4 into 3",
                          "insert 3 into 0 before 1", "remove 1"));
  EXPECT_THAT(show([] { return h("span").key("two").text("x"); }),
              ElementsAre("create 5 span", "text 6 \"x\"", "insert 6 into 5",
                          "insert 5 into 0 before 3", "remove 3"));
}

// The markup inside the raw div gets no ids, so the overlay is node 3. Both views build the long
// string anew, so the comparison has to go by content for the log to hold only the style edit.
TEST_F(DiffTest, RawHtmlIsSentOnlyWhenItChanges) {
  const std::string page(100000, 'p');
  show([&] { return h("div").child(h("div").inner_html("<svg>" + page + "</svg>"))
                 .child(h("div").cls("overlay").style("left", "1px")); });
  // A pointer move that changes the overlay must not resend the page SVG.
  Log log = show([&] { return h("div").child(h("div").inner_html("<svg>" + page + "</svg>"))
                           .child(h("div").cls("overlay").style("left", "2px")); });
  EXPECT_THAT(log, ElementsAre("style 3 left \"2px\""));
  log = show([&] { return h("div").child(h("div").inner_html("<svg/>"))
                       .child(h("div").cls("overlay").style("left", "2px")); });
  EXPECT_THAT(log, ElementsAre("html 2 \"<svg/>\""));
}

// Going to children, the raw markup is first cleared with an empty html edit. Going back, the html
// edit itself replaces the child, so no separate remove is sent.
TEST_F(DiffTest, SwitchingBetweenRawHtmlAndChildren) {
  show([] { return h("div").inner_html("<b>raw</b>"); });
  EXPECT_THAT(show([] { return h("div").text("kid"); }),
              ElementsAre("html 1 \"\"", "text 2 \"kid\"", "insert 2 into 1"));
  EXPECT_THAT(show([] { return h("div").inner_html("<i/>"); }), ElementsAre("html 1 \"<i/>\""));
  EXPECT_EQ(app_.dom().node(1).children.size(), 0u);
}

// The new value is compared with the one rendered before, not with what the input holds now, so
// "start" after "start" sends nothing even though the DOM says otherwise.
TEST_F(DiffTest, ValueIsSentOnlyWhenTheRenderedValueChanges) {
  show([] { return h("input").value("start").checked(false); });
  NodeId input = 1;
  app_.dom().set_value(input, "typed by the user");
  // A re-render with the same value leaves the typed text alone.
  EXPECT_THAT(show([] { return h("input").value("start").checked(false).cls("x"); }),
              ElementsAre("attr 1 class \"x\""));
  EXPECT_EQ(app_.dom().value(input), "typed by the user");
  EXPECT_THAT(show([] { return h("input").value("new").checked(true).cls("x"); }),
              ElementsAre("prop 1 value \"new\"", "prop 1 checked true"));
}

// Each render passes a new lambda, yet no edit results: the page is told only the event name and
// policy, and the runtime looks up the current handler when an event arrives. Changing the policy
// does need a new listen edit.
TEST_F(DiffTest, ListenersAreSentOncePolicyChangesResend) {
  show([] { return h("div").on("click", [](const Event&) {}); });
  EXPECT_THAT(show([] { return h("div").on("click", [](const Event&) {}); }), ElementsAre());
  EXPECT_THAT(show([] { return h("div").on("click", [](const Event&) {}, Policy::prevent_default()); }),
              ElementsAre("listen 1 click {\"prevent\":true,\"stop\":false}"));
  EXPECT_THAT(show([] { return h("div"); }), ElementsAre("unlisten 1 click"));
}

TEST_F(DiffTest, AutofocusFocusesTheInsertedElement) {
  show([] { return h("div").child(h("textarea").autofocus()); });
  // Ends the test when nothing has focus, because the next line dereferences the result.
  ASSERT_TRUE(app_.dom().focused());
  EXPECT_EQ(app_.dom().node(*app_.dom().focused()).tag, "textarea");
}

// The mark travels as a data-reveal attribute, so the attribute diff decides whether anything is
// scrolled. revealed() accumulates over the whole test, which is why the last check expects
// first[0] as well as first[2].
TEST_F(DiffTest, RevealScrollsOnlyWhenTheMarkMoves) {
  auto list = [](int marked, int count) {
    std::vector<Node> items;
    for (int i = 0; i < count; ++i) {
      Node item = h("li").key(std::to_string(i));
      if (i == marked) item.reveal();
      items.push_back(std::move(item));
    }
    return h("ul").children(std::move(items));
  };
  show([&] { return list(0, 3); });
  const std::vector<NodeId> first = app_.dom().node(1).children;
  EXPECT_EQ(app_.dom().revealed(), (std::vector<NodeId>{first[0]}));
  // Unchanged mark (another item added): nothing is scrolled.
  show([&] { return list(0, 4); });
  EXPECT_EQ(app_.dom().revealed().size(), 1u);
  // The mark moves: the newly marked element is revealed, the old loses it.
  EXPECT_THAT(show([&] { return list(2, 4); }),
              ElementsAre("attr " + std::to_string(first[2]) + " data-reveal \"\"",
                          "rm_attr " + std::to_string(first[0]) + " data-reveal"));
  EXPECT_EQ(app_.dom().revealed(), (std::vector<NodeId>{first[0], first[2]}));
}

TEST_F(DiffTest, EveryElementMarkedInOneBatchIsRevealed) {
  // Two lists, each scrolling on its own: both marks are scrolled to.
  auto lists = [](bool marked) {
    Node a = h("li").key("a");
    Node b = h("li").key("b");
    if (marked) {
      a.reveal();
      b.reveal();
    }
    return h("div").child(h("ul").child(std::move(a))).child(h("ol").child(std::move(b)));
  };
  show([&] { return lists(false); });
  EXPECT_TRUE(app_.dom().revealed().empty());
  show([&] { return lists(true); });
  const NodeId a = app_.dom().find_tag("li").at(0);
  const NodeId b = app_.dom().find_tag("li").at(1);
  EXPECT_THAT(app_.dom().revealed(), UnorderedElementsAre(a, b));
}

// The first view makes ul 1, a 2 and c 3; the empty node takes no id. Both new items are inserted
// before 3, one after the other, which gives 2, 4, 5, 3.
TEST_F(DiffTest, FragmentsAndEmptyNodesKeepTheirPlace) {
  show([] { return h("ul").child(h("li").key("a")).child(none()).child(h("li").key("c")); });
  // Something appears where the empty node was: it lands between a and c.
  EXPECT_THAT(show([] {
                return h("ul").child(h("li").key("a"))
                    .child(fragment({h("li").key("b1"), h("li").key("b2")}))
                    .child(h("li").key("c"));
              }),
              ElementsAre("create 4 li", "insert 4 into 1 before 3", "create 5 li",
                          "insert 5 into 1 before 3"));
  std::vector<NodeId> kids = app_.dom().node(1).children;
  EXPECT_EQ(kids, (std::vector<NodeId>{2, 4, 5, 3}));
}

// A keyed child that renders zero, one or two nodes, so moves and inserts
// must find their place past components that show nothing.
struct ItemProps {
  std::string key;
  int copies;
  bool operator==(const ItemProps&) const = default;
};

// Key "c" with two copies renders the texts "c0;" and "c1;"; zero copies give an empty fragment,
// so the component has a place in the list but no DOM node.
Node Item(const ItemProps& p) {
  std::vector<Node> nodes;
  for (int i = 0; i < p.copies; ++i) nodes.push_back(text(p.key + std::to_string(i) + ";"));
  return fragment(std::move(nodes));
}

TEST_F(DiffTest, RandomKeyedReordersEndInTheRenderedOrder) {
  // The fixed seed lets a failing round be repeated with the same standard library.
  std::mt19937 rng(12345);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> pool = {"a", "b", "c", "d", "e", "f", "g"};
    std::shuffle(pool.begin(), pool.end(), rng);
    // rng() % 7 gives 0 to 6, so the list may be empty and never holds all seven keys.
    pool.resize(rng() % pool.size());
    std::vector<int> copies;
    std::string expected;
    for (const auto& k : pool) {
      // Zero to two copies; keys b with 2 and a with 1 make the expected text "b0;b1;a0;".
      copies.push_back(static_cast<int>(rng() % 3));
      for (int i = 0; i < copies.back(); ++i) expected += k + std::to_string(i) + ";";
    }
    // Captures copies, because the signal keeps this closure after the round's locals are gone.
    show([pool, copies] {
      std::vector<Node> kids;
      for (size_t i = 0; i < pool.size(); ++i) {
        kids.push_back(component(Item, ItemProps{pool[i], copies[i]}).key(pool[i]));
      }
      return h("div").id("box").children(std::move(kids)).child(h("hr"));
    });
    NodeId box = app_.by_id("box");
    EXPECT_EQ(app_.dom().text(box), expected) << "round " << round;
    // The hr adds nothing to the text, so only this check notices an item placed after it.
    EXPECT_EQ(app_.dom().node(app_.dom().node(box).children.back()).tag, "hr");
  }
}

}  // namespace
}  // namespace ui
