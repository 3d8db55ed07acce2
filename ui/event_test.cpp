// Event dispatch: delegated bubbling, policies decided page-side, the data
// handlers receive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/event.h"
#include "ui/hooks.h"
#include "ui/testing/test_app.h"

namespace ui {
namespace {

using testing::TestApp;

std::vector<std::string>* g_calls = nullptr;
std::vector<Event>* g_events = nullptr;

// A layer that, like a page view, stops and prevents a press while its own
// drag runs (data-busy), prevents a middle-button press, and a card inside
// it whose button stops clicks from reaching the card.
Node Layer() {
  auto busy = use_signal(false);
  Match while_busy;
  while_busy.data_eq = {{"busy", "1"}};
  Match middle;
  middle.buttons_any = kHeldMiddle;
  Policy press{Condition::when(while_busy).or_when(middle), Condition::when(while_busy)};
  return h("div").id("outer")
      .on("mousedown", [](const Event& e) {
        g_calls->push_back("outer");
        g_events->push_back(e);
      })
      .child(h("div").id("layer").attr("data-busy", busy.get() ? "1" : "0")
                 .on("mousedown", [busy](const Event& e) {
                   g_calls->push_back("layer");
                   g_events->push_back(e);
                   busy.set(true);
                 }, press)
                 .child(h("div").id("card")
                            .on("click", [](const Event&) { g_calls->push_back("card"); })
                            .child(h("button").id("delete").on(
                                "click", [](const Event&) { g_calls->push_back("delete"); },
                                Policy::stop_propagation()))
                            .child(h("span").id("label").text("card"))));
}

class EventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls = &calls_;
    g_events = &events_;
    app_.mount(component(Layer));
  }
  void TearDown() override { EXPECT_TRUE(app_.failures().empty()); }
  TestApp app_;
  std::vector<std::string> calls_;
  std::vector<Event> events_;
};

TEST_F(EventTest, BubblesFromTheTargetUpUntilAStop) {
  app_.click(app_.by_id("label"));
  EXPECT_EQ(calls_, (std::vector<std::string>{"card"}));
  calls_.clear();
  auto r = app_.click(app_.by_id("delete"));
  EXPECT_TRUE(r.stopped);
  EXPECT_FALSE(r.prevented);
  EXPECT_EQ(calls_, (std::vector<std::string>{"delete"}));
}

TEST_F(EventTest, PoliciesReadTheEventAndTheRenderedDataAttributes) {
  struct Case {
    int buttons;
    bool prevented, stopped;
    std::vector<std::string> calls;
  };
  // First press: idle layer, primary button: nothing prevented, both run.
  // The handler sets busy; the re-render writes data-busy="1", so the next
  // press is prevented and stopped at the layer.
  std::vector<Case> cases = {
      {kHeldPrimary, false, false, {"layer", "outer"}},
      {kHeldPrimary, true, true, {"layer"}},
      {kHeldMiddle, true, true, {"layer"}},
  };
  NodeId label = app_.by_id("label");
  for (size_t i = 0; i < cases.size(); ++i) {
    calls_.clear();
    auto r = app_.mouse(label, "mousedown", kButtonPrimary, cases[i].buttons, 4, 5);
    EXPECT_EQ(r.prevented, cases[i].prevented) << i;
    EXPECT_EQ(r.stopped, cases[i].stopped) << i;
    EXPECT_EQ(calls_, cases[i].calls) << i;
  }
  EXPECT_EQ(app_.dom().attr(app_.by_id("layer"), "data-busy"), "1");
}

TEST_F(EventTest, HandlersGetTargetCurrentAndEventData) {
  NodeId label = app_.by_id("label");
  EventData d;
  d.offset_x = 12.5;
  d.client_y = 300;
  d.ctrl = true;
  d.button = kButtonSecondary;
  d.buttons = kHeldSecondary;
  app_.fire(label, "mousedown", d);
  ASSERT_EQ(events_.size(), 2u);
  EXPECT_EQ(events_[0].target, label);
  EXPECT_EQ(events_[0].current, app_.by_id("layer"));
  EXPECT_EQ(events_[1].current, app_.by_id("outer"));
  EXPECT_EQ(events_[0].data.offset_x, 12.5);
  EXPECT_EQ(events_[0].data.client_y, 300);
  EXPECT_TRUE(events_[0].data.ctrl);
  EXPECT_EQ(events_[0].data.button, kButtonSecondary);
  EXPECT_TRUE(events_[0].secondary_held());
  EXPECT_FALSE(events_[0].data.editable);
}

TEST_F(EventTest, MessagesForRemovedNodesAndMalformedTextAreDropped) {
  EventMessage stale;
  stale.event = "click";
  stale.target = 999;
  stale.listeners = {999};
  app_.runtime().receive(serialise_event_message(stale));
  app_.runtime().receive("{\"type\":\"event\"}");
  app_.loop().run_until_idle();
  EXPECT_TRUE(calls_.empty());
}

}  // namespace
}  // namespace ui
