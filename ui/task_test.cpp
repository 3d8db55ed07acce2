// Tasks, timers, blocking work and file reads: they run later on the UI
// thread, re-render after each step, and die with their component.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "ui/event.h"
#include "ui/hooks.h"
#include "ui/task.h"
#include "ui/testing/demo_app.h"
#include "ui/testing/test_app.h"

namespace ui {
namespace {

using namespace std::chrono_literals;
using testing::TestApp;

// Each button starts a different kind of later work, and all of them report through one status
// text that the tests read from the DOM.
Node Worker() {
  auto status = use_signal(std::string("idle"));
  return h("div")
      .child(h("span").id("status").text(status.get()))
      .child(h("button").id("later").on("click", [status](const Event&) {
        // Queued before the write of "clicked" but run after the handler, so "spawned" is the
        // final text; run inline, it would be overwritten.
        spawn([status] { status.set("spawned"); });
        status.set("clicked");
      }))
      .child(h("button").id("timer").on("click", [status](const Event&) {
        set_timeout(500ms, [status] { status.set("timer"); });
      }))
      .child(h("button").id("block").on("click", [status](const Event&) {
        // Taken in the handler, which runs on the UI thread, so that the work can compare its own
        // thread with it.
        std::thread::id ui_thread = std::this_thread::get_id();
        spawn_blocking<bool>([ui_thread] { return std::this_thread::get_id() != ui_thread; },
                             [status](bool elsewhere) {
                               status.set(elsewhere ? "worker" : "same thread");
                             });
      }));
}

// Clearing `shown` swaps Worker for none(), which ends Worker's scope while its timer may still be
// pending.
Node WorkerHost() {
  auto shown = use_signal(true);
  return h("div")
      .child(shown.get() ? component(Worker) : none())
      .child(h("button").id("drop").on("click", [shown](const Event&) { shown.set(false); }));
}

TEST(Tasks, SpawnRunsAfterTheHandlerAndTimersFollowTheClock) {
  TestApp app;
  app.mount(component(Worker));
  app.click(app.by_id("later"));
  EXPECT_EQ(app.dom().text(app.by_id("status")), "spawned");
  // The handler's write and the step's write must not merge: mount, "clicked" and "spawned" give
  // one batch each.
  EXPECT_EQ(app.host().batches().size(), 3u);  // mount, handler, task step

  app.click(app.by_id("timer"));
  // The test moves the loop's clock itself: 499 ms leaves the 500 ms timer just short, and the
  // next 1 ms makes it due.
  app.loop().advance(499ms);
  EXPECT_EQ(app.dom().text(app.by_id("status")), "spawned");
  app.loop().advance(1ms);
  EXPECT_EQ(app.dom().text(app.by_id("status")), "timer");
}

TEST(Tasks, BlockingWorkRunsOnAWorkerAndReportsBack) {
  TestApp app;
  app.mount(component(Worker));
  app.click(app.by_id("block"));
  // The worker may post its result while the click is still being handled
  // (and the loop drained), so wait on the outcome, not on a fresh post.
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  // The real-time limit turns a result that never arrives into a failed expectation instead of a
  // hang.
  while (app.dom().text(app.by_id("status")) != "worker" && std::chrono::steady_clock::now() < end) {
    app.loop().wait_for_post(10ms);
    // The posted result runs here, on the test's own thread, which is the UI thread for this loop.
    app.loop().run_until_idle();
  }
  EXPECT_EQ(app.dom().text(app.by_id("status")), "worker");
}

TEST(Tasks, PendingWorkOfAnUnmountedComponentIsDropped) {
  TestApp app;
  app.mount(component(WorkerHost));
  app.click(app.by_id("timer"));
  app.click(app.by_id("drop"));
  // Counted after the drop, so the batch that removes Worker is part of the baseline. The 1 s
  // advance then passes the timer's 500 ms, and nothing more may be sent.
  size_t batches = app.host().batches().size();
  app.loop().advance(1s);
  EXPECT_EQ(app.host().batches().size(), batches);
  EXPECT_TRUE(app.failures().empty());
}

TEST(Tasks, FileInputReadsTheChosenFileAndResetsTheInput) {
  TestApp app;
  app.mount(testing::demo_app());
  NodeId input = app.by_id("file-input");
  std::string bytes(70000, '\x7f');
  app.choose_files(input, {{FileInfo{"a.ofd", bytes.size(), ""}, bytes}});
  // The number comes from the delivered string, not from FileInfo, so it shows that all 70000
  // bytes arrived.
  EXPECT_EQ(app.dom().text(app.by_id("file-status")), "a.ofd: 70000 bytes");
  ASSERT_EQ(app.host().reads().size(), 1u);
  EXPECT_EQ(app.host().reads()[0].node, input);
  EXPECT_EQ(app.dom().value(input), "");

  // The same file again reads again; a failing read reports a failure; an
  // empty choice (cancelled dialog) reads nothing.
  app.choose_files(input, {{FileInfo{"a.ofd", 3, ""}, std::string("abc")}});
  EXPECT_EQ(app.dom().text(app.by_id("file-status")), "a.ofd: 3 bytes");
  // The nullopt makes the read fail, but the request is still made and counts among the reads
  // below.
  app.choose_files(input, {{FileInfo{"b.ofd", 3, ""}, std::nullopt}});
  EXPECT_EQ(app.dom().text(app.by_id("file-status")), "read failed");
  app.choose_files(input, {});
  // Two successful reads and one failed one; the empty choice returns in the change handler before
  // any read is requested.
  EXPECT_EQ(app.host().reads().size(), 3u);
  EXPECT_TRUE(app.failures().empty());
}

TEST(DemoApp, EveryPartWorksThroughTheInMemoryDom) {
  TestApp app;
  app.mount(testing::demo_app());
  auto& dom = app.dom();

  app.click(app.by_id("counter-inc"));
  app.click(app.by_id("counter-inc"));
  EXPECT_EQ(dom.text(app.by_id("counter-value")), "2");
  // The marker's x is ten times the counter, so two clicks give 20.
  EXPECT_EQ(dom.attr(app.by_id("marker"), "x"), "20");
  EXPECT_EQ(dom.node(app.by_id("marker")).ns, Namespace::kSvg);

  app.type_text(app.by_id("name-input"), "<b>Ann</b>");
  EXPECT_EQ(dom.text(app.by_id("name-echo")), "<b>Ann</b>");
  EXPECT_NE(dom.outer_html(app.by_id("name-echo")).find("&lt;b&gt;Ann"), std::string::npos);
  EXPECT_EQ(dom.value(app.by_id("name-input")), "<b>Ann</b>");

  app.click(app.by_id("list-rotate"));
  // The order of the clicks matters: rotating first gives beta, gamma, alpha and then appends item
  // 1, whereas adding first would leave alpha last.
  app.click(app.by_id("list-add"));
  std::string order;
  for (NodeId li : dom.find_class("item")) order += dom.text(li) + ",";
  EXPECT_EQ(order, "beta,gamma,alpha,item 1,");

  EXPECT_NE(dom.node(app.by_id("svg-holder")).inner_html->find("raw-rect"), std::string::npos);

  // Both key presses go to a span inside the app and reach the root's keydown handler; only the
  // one with Ctrl matches its prevent condition.
  auto saved = app.key_down(app.by_id("counter-value"), "s", /*ctrl=*/true);
  EXPECT_TRUE(saved.prevented);
  auto typed = app.key_down(app.by_id("counter-value"), "s");
  EXPECT_FALSE(typed.prevented);
  EXPECT_EQ(dom.text(app.by_id("key-status")), "s");
  EXPECT_TRUE(app.failures().empty());
}

}  // namespace
}  // namespace ui
