// Component scheduling: order of renders, props equality, keyed remounts,
// unmounting from a handler, effects after the patch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/event.h"
#include "ui/hooks.h"
#include "ui/testing/test_app.h"

namespace ui {
namespace {

using testing::TestApp;

struct Trace {
  std::vector<std::string> events;
};

struct ChildProps {
  Trace* trace;
  std::string label;
  Signal<int> shared;
  Callback<> on_pick;
  bool operator==(const ChildProps&) const = default;
};

Node Child(const ChildProps& p) {
  p.trace->events.push_back("render " + p.label);
  auto local = use_signal(0);
  int shared = p.shared.get();
  return h("div").id("child-" + p.label)
      .text(p.label + ":" + std::to_string(shared) + ":" + std::to_string(local.get()))
      .on("click", [local, cb = p.on_pick](const Event&) {
        local.update([](int& n) { ++n; });
        cb();
      });
}

struct ParentProps {
  Trace* trace;
  Signal<int>* out_shared;
  Signal<std::string>* out_label;
  bool operator==(const ParentProps&) const = default;
};

Node Parent(const ParentProps& p) {
  p.trace->events.push_back("render parent");
  auto shared = use_signal(0);
  auto label = use_signal(std::string("a"));
  auto picks = use_signal(0);
  *p.out_shared = shared;
  *p.out_label = label;
  auto on_pick = use_callback<>([picks] { picks.update([](int& n) { ++n; }); });
  use_effect([trace = p.trace, shared] {
    trace->events.push_back("effect " + std::to_string(shared.get()));
  });
  // The parent reads `shared` too, so one write dirties parent and child.
  return h("div")
      .child(h("span").id("picks").text(std::to_string(picks.get()) + "/" +
                                        std::to_string(shared.get())))
      .child(component(Child, ChildProps{p.trace, label.get(), shared, on_pick})
                 .key(label.get()))
      .child(component(Child, ChildProps{p.trace, "fixed", shared, on_pick}));
}

class ComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.mount(component(Parent, ParentProps{&trace_, &shared_, &label_}));
  }
  void TearDown() override { EXPECT_TRUE(app_.failures().empty()); }
  std::vector<std::string> take() {
    auto out = trace_.events;
    trace_.events.clear();
    return out;
  }
  TestApp app_;
  Trace trace_;
  Signal<int> shared_;
  Signal<std::string> label_;
};

TEST_F(ComponentTest, ParentsRenderBeforeChildrenEffectsAfterThePatch) {
  EXPECT_EQ(take(), (std::vector<std::string>{"render parent", "render a", "render fixed",
                                              "effect 0"}));
  size_t batches = app_.host().batches().size();
  shared_.set(5);
  app_.loop().run_until_idle();
  // Each dirty component renders once, parent first, in one batch; the
  // effect runs after that batch reached the page. (Siblings are patched
  // from the last, as the keyed diff places nodes before their right
  // neighbour.)
  EXPECT_EQ(take(), (std::vector<std::string>{"render parent", "render fixed", "render a",
                                              "effect 5"}));
  EXPECT_EQ(app_.host().batches().size(), batches + 1);
  EXPECT_EQ(app_.dom().text(app_.by_id("child-fixed")), "fixed:5:0");
}

TEST_F(ComponentTest, EqualPropsSkipTheChildCallbacksKeepTheirIdentity) {
  take();
  // A click changes the child's own signal and, through the callback, the
  // parent's `picks`: the parent re-renders, the other child's props (the
  // same callback identity) are equal, so it is skipped.
  app_.click(app_.by_id("child-a"));
  EXPECT_EQ(take(), (std::vector<std::string>{"render parent", "render a"}));
  EXPECT_EQ(app_.dom().text(app_.by_id("picks")), "1/0");
  EXPECT_EQ(app_.dom().text(app_.by_id("child-a")), "a:0:1");
}

TEST_F(ComponentTest, ChangedKeyRemountsWithFreshState) {
  app_.click(app_.by_id("child-a"));
  app_.click(app_.by_id("child-a"));
  EXPECT_EQ(app_.dom().text(app_.by_id("child-a")), "a:0:2");
  take();
  label_.set("b");
  app_.loop().run_until_idle();
  EXPECT_FALSE(app_.dom().find_id("child-a"));
  EXPECT_EQ(app_.dom().text(app_.by_id("child-b")), "b:0:0");
  // The remounted child stays in its place, before the fixed one.
  auto root_div = app_.dom().node(0).children.front();
  auto kids = app_.dom().node(root_div).children;
  ASSERT_EQ(kids.size(), 3u);
  EXPECT_EQ(app_.dom().attr(kids[1], "id"), "child-b");
}

struct Panel {
  Signal<bool> open;
};

// Closes its own panel from its handler, then keeps using its own signal:
// the signal stays valid until the handler returns.
Node Closer() {
  auto& panel = use_context<Panel>();
  auto clicks = use_signal(0);
  return h("button").id("closer").on("click", [open = panel.open, clicks](const Event&) {
    open.set(false);
    clicks.set(clicks.peek() + 1);
    EXPECT_TRUE(clicks.alive());
    EXPECT_EQ(clicks.peek(), 1);
  });
}

Signal<int>* g_after_close = nullptr;

Node CloserHost() {
  auto open = use_signal(true);
  provide_context(Panel{open});
  auto later = use_signal(0);
  *g_after_close = later;
  return h("div").child(open.get() ? component(Closer) : none());
}

TEST(Components, UnmountedByItsOwnHandlerKeepsSignalsUntilItReturns) {
  Signal<int> later;
  g_after_close = &later;
  TestApp app;
  app.mount(component(CloserHost));
  app.click(app.by_id("closer"));
  EXPECT_FALSE(app.dom().find_id("closer"));
  EXPECT_TRUE(app.failures().empty());
}

Signal<int>* g_dead = nullptr;

Node Owner() {
  auto value = use_signal(0);
  *g_dead = value;
  return h("span");
}

Node Switch() {
  auto show = use_signal(true);
  return h("div")
      .child(show.get() ? component(Owner) : none())
      .child(h("button").id("hide").on("click", [show](const Event&) { show.set(false); }));
}

TEST(Components, WriteToASignalWhoseOwnerIsGoneDoesNothing) {
  Signal<int> dead;
  g_dead = &dead;
  TestApp app;
  app.mount(component(Switch));
  app.click(app.by_id("hide"));
  EXPECT_FALSE(dead.alive());
  dead.set(42);
  app.loop().run_until_idle();
  EXPECT_EQ(dead.peek(), 0);
  EXPECT_EQ(app.loop().pending(), 0u);
}

int g_plain_renders = 0;

Node Plain() {
  ++g_plain_renders;
  return h("i");
}

Node PlainParent() {
  auto n = use_signal(0);
  return h("div")
      .child(h("button").id("bump").text(std::to_string(n.get())).on("click", [n](const Event&) {
        n.set(n.peek() + 1);
      }))
      .child(component(Plain));
}

TEST(Components, AChildWithoutPropsIsNotRenderedAgainByItsParent) {
  g_plain_renders = 0;
  TestApp app;
  app.mount(component(PlainParent));
  app.click(app.by_id("bump"));
  app.click(app.by_id("bump"));
  EXPECT_EQ(app.dom().text(app.by_id("bump")), "2");
  EXPECT_EQ(g_plain_renders, 1);
}

}  // namespace
}  // namespace ui
