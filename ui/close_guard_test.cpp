// Close requests: the guard of a mounted component decides, runs as a step
// (its writes re-render), its newest closure is asked, and an unmounted
// guard no longer holds the window.
#include "ui/close_guard.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/hooks.h"
#include "ui/runtime.h"
#include "ui/testing/test_app.h"

namespace ui {
namespace {

using testing::TestApp;

struct GuardProps {
  Signal<bool> busy;   // the guard says no while set
  Signal<bool> shown;  // the guarded component is mounted while set
  bool operator==(const GuardProps&) const = default;
};

Node Guarded(const GuardProps& p) {
  auto asked = use_signal(0);
  bool busy = p.busy.get();
  // A new closure on every render: the newest one answers.
  use_close_guard([asked, busy] {
    asked.update([](int& n) { ++n; });
    return !busy;
  });
  return h("span").id("asked").text(std::to_string(asked.get()));
}

Node Root(const GuardProps& p) {
  Node root = h("div");
  if (p.shown.get()) root.child(component(Guarded, p));
  return root;
}

TEST(CloseGuard, TheMountedGuardDecidesAndItsWritesRender) {
  TestApp app;
  CloseRequests requests;
  app.runtime().provide(requests);
  auto busy = Signal<bool>::standalone(true);
  auto shown = Signal<bool>::standalone(true);
  app.mount(component(Root, GuardProps{busy, shown}));

  EXPECT_FALSE(requests.allow_close());
  EXPECT_EQ(app.dom().text(app.by_id("asked")), "1");  // re-rendered after the step

  busy.set(false);
  app.loop().run_until_idle();
  EXPECT_TRUE(requests.allow_close());
  EXPECT_EQ(app.dom().text(app.by_id("asked")), "2");

  busy.set(true);
  app.loop().run_until_idle();
  EXPECT_FALSE(requests.allow_close());
  shown.set(false);  // the guarded component goes: nothing holds the window
  app.loop().run_until_idle();
  EXPECT_TRUE(requests.allow_close());
}

TEST(CloseGuard, WithoutAGuardOrAContextTheWindowCloses) {
  EXPECT_TRUE(CloseRequests().allow_close());
  TestApp app;  // no CloseRequests provided: the hook does nothing
  auto busy = Signal<bool>::standalone(true);
  auto shown = Signal<bool>::standalone(true);
  app.mount(component(Root, GuardProps{busy, shown}));
  EXPECT_EQ(app.dom().text(app.by_id("asked")), "0");
  EXPECT_TRUE(app.failures().empty());
}

}  // namespace
}  // namespace ui
