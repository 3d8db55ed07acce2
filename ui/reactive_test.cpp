// Subscription, notification, memo and effect rules, counted per evaluation.
#include <gtest/gtest.h>

#include <string>

#include "ui/event.h"
#include "ui/hooks.h"
#include "ui/testing/test_app.h"

namespace ui {
namespace {

using testing::TestApp;

struct Counts {
  int renders = 0;
  int b = 0, c = 0, d = 0;
  int effect = 0;
};

// a -> (b, c) -> d: one write to a must evaluate b, c and d once each.
struct DiamondProps {
  Counts* counts;
  Signal<int>* out_a;
  bool operator==(const DiamondProps&) const = default;
};

Node Diamond(const DiamondProps& p) {
  Counts* counts = p.counts;
  ++counts->renders;
  auto a = use_signal(1);
  *p.out_a = a;
  auto b = use_memo<int>([a, counts] { ++counts->b; return a.get() * 2; });
  auto c = use_memo<int>([a, counts] { ++counts->c; return a.get() + 10; });
  auto d = use_memo<int>([b, c, counts] { ++counts->d; return b.get() + c.get(); });
  use_effect([d, counts] { ++counts->effect; (void)d.get(); });
  return h("span").id("d").text(std::to_string(d.get()));
}

TEST(Reactive, DiamondEvaluatesEachNodeOnce) {
  Counts counts;
  Signal<int> a;
  TestApp app;
  app.mount(component(Diamond, DiamondProps{&counts, &a}));
  EXPECT_EQ(app.dom().text(app.by_id("d")), "13");
  EXPECT_EQ(counts.b, 1);
  EXPECT_EQ(counts.d, 1);
  EXPECT_EQ(counts.effect, 1);

  a.set(5);
  app.loop().run_until_idle();
  EXPECT_EQ(app.dom().text(app.by_id("d")), "25");
  EXPECT_EQ(counts.b, 2);
  EXPECT_EQ(counts.c, 2);
  EXPECT_EQ(counts.d, 2);
  EXPECT_EQ(counts.renders, 2);
  EXPECT_EQ(counts.effect, 2);
  EXPECT_TRUE(app.failures().empty());
}

TEST(Reactive, MemoWithUnchangedResultStopsThePropagation) {
  Counts counts;
  Signal<int> a;
  TestApp app;
  app.mount(component(Diamond, DiamondProps{&counts, &a}));
  // Memos compare their results: a write of the same value recomputes b
  // and c, which are unchanged, so d, the render and the effect stay.
  a.set(1);
  app.loop().run_until_idle();
  EXPECT_EQ(counts.b, 2);
  EXPECT_EQ(counts.d, 1);
  EXPECT_EQ(counts.renders, 1);
  EXPECT_EQ(counts.effect, 1);
}

struct ProbeProps {
  int* renders;
  Signal<int>* out;
  bool operator==(const ProbeProps&) const = default;
};

// Renders `value`, and offers handlers that read it in the ways that must
// not subscribe.
Node Probe(const ProbeProps& p) {
  ++*p.renders;
  auto value = use_signal(0);
  auto other = use_signal(0);
  *p.out = value;
  return h("div")
      .child(h("span").id("value").text(std::to_string(value.get())))
      .child(h("button").id("peek").on("click", [other](const Event&) { (void)other.get(); }))
      .child(h("button").id("twice").on("click", [value](const Event&) {
        value.set(1);
        value.update([](int& v) { v += 1; });
      }))
      .child(h("button").id("same").on("click", [value](const Event&) { value.set(value.peek()); }))
      .child(h("button").id("other").on("click", [other](const Event&) { other.set(7); }));
}

TEST(Reactive, SubscriptionAndNotificationRules) {
  int renders = 0;
  Signal<int> value;
  TestApp app;
  app.mount(component(Probe, ProbeProps{&renders, &value}));
  ASSERT_EQ(renders, 1);
  size_t batches = app.host().batches().size();

  // A read in a handler does not subscribe: writing `other` afterwards,
  // which the render never read, renders nothing.
  app.click(app.by_id("peek"));
  app.click(app.by_id("other"));
  EXPECT_EQ(renders, 1);

  // Two writes in one handler: one render, one batch.
  app.click(app.by_id("twice"));
  EXPECT_EQ(renders, 2);
  EXPECT_EQ(app.host().batches().size(), batches + 1);
  EXPECT_EQ(app.dom().text(app.by_id("value")), "2");

  // Writing an equal value still notifies (and sends nothing).
  app.click(app.by_id("same"));
  EXPECT_EQ(renders, 3);
  EXPECT_EQ(app.host().batches().size(), batches + 1);

  // A write from outside any handler re-renders from the loop, not inside.
  value.set(9);
  EXPECT_EQ(renders, 3);
  app.loop().run_until_idle();
  EXPECT_EQ(renders, 4);
  EXPECT_EQ(app.dom().text(app.by_id("value")), "9");
}

Node Overlap() {
  auto s = use_signal(1);
  return h("button").id("overlap").on("click", [s](const Event&) {
    s.with([&](const int&) { s.set(2); });
  });
}

Node NeedsContext() {
  struct Missing {};
  (void)use_context<Missing>();
  return none();
}

Node Unordered() {
  auto flip = use_signal(false);
  if (flip.get()) (void)use_signal(std::string("late"));
  (void)use_signal(0);
  return h("button").id("flip").on("click", [flip](const Event&) { flip.set(true); });
}

TEST(ReactiveDeathTest, MisuseStopsWithAClearMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        TestApp app;
        app.mount(component(Overlap));
        app.click(app.by_id("overlap"));
      },
      "signal of int written while it is being read");
  EXPECT_DEATH(
      {
        TestApp app;
        app.mount(component(NeedsContext));
      },
      "missing context .*Missing in component");
  EXPECT_DEATH(
      {
        TestApp app;
        app.mount(component(Unordered));
        app.click(app.by_id("flip"));
      },
      "hooks of component .* changed order");
}

struct Theme {
  std::string name;
};

Node ThemeReader() {
  return h("span").id("theme").text(use_context<Theme>().name);
}

Node ThemeProvider() {
  provide_context(Theme{"dark"});
  return h("div").child(component(ThemeReader));
}

TEST(Reactive, ContextComesFromTheNearestProvider) {
  TestApp app;
  app.runtime().provide(Theme{"root"});
  app.mount(fragment({component(ThemeProvider), component(ThemeReader)}));
  auto spans = app.dom().find_tag("span");
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(app.dom().text(spans[0]), "dark");
  EXPECT_EQ(app.dom().text(spans[1]), "root");
}

}  // namespace
}  // namespace ui
