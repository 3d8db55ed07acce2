#include "ui/desktop/glib_loop.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace ui::desktop {
namespace {

using std::chrono::milliseconds;

// Iterates the default context until `done` or a time limit passes (by
// default one a loaded machine does not reach; the wait ends with `done`).
bool spin_until(const std::function<bool()>& done, milliseconds limit = milliseconds(60000)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    g_main_context_iteration(nullptr, FALSE);
    std::this_thread::sleep_for(milliseconds(1));
  }
  return true;
}

TEST(GlibLoop, PostRunsLaterInPostOrder) {
  DispatchGate gate;
  GlibLoop loop(gate);
  std::vector<int> log;
  for (int i = 0; i < 5; ++i) loop.post([&log, i] { log.push_back(i); });
  EXPECT_TRUE(log.empty()) << "post must never run inline";
  ASSERT_TRUE(spin_until([&] { return log.size() == 5; }));
  EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(GlibLoop, DelayedWorkWaitsForItsDelay) {
  DispatchGate gate;
  GlibLoop loop(gate);
  std::vector<std::string> log;
  const auto start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration fired{};
  loop.post_after(milliseconds(60), [&] {
    fired = std::chrono::steady_clock::now() - start;
    log.push_back("late");
  });
  loop.post([&] { log.push_back("soon"); });
  ASSERT_TRUE(spin_until([&] { return log.size() == 2; }));
  EXPECT_EQ(log, (std::vector<std::string>{"soon", "late"}));
  EXPECT_GE(fired, milliseconds(60));
}

TEST(GlibLoop, WorkerThreadsPostBackToTheLoopThread) {
  DispatchGate gate;
  GlibLoop loop(gate);
  const auto loop_thread = std::this_thread::get_id();
  std::atomic<int> on_loop_thread{0};
  std::vector<std::thread> workers;
  for (int i = 0; i < 4; ++i) {
    workers.emplace_back([&] {
      for (int j = 0; j < 25; ++j) {
        loop.post([&] {
          if (std::this_thread::get_id() == loop_thread) ++on_loop_thread;
        });
      }
    });
  }
  for (auto& w : workers) w.join();
  ASSERT_TRUE(spin_until([&] { return on_loop_thread == 100; }));
}

TEST(GlibLoop, HeldGateKeepsWakeUpsUntilReleased) {
  DispatchGate gate;
  GlibLoop loop(gate);
  int runs = 0;
  gate.hold();
  loop.post([&] { ++runs; });
  loop.post_after(milliseconds(5), [&] { ++runs; });
  // Waits for both wake-ups to reach the gate, however long a loaded machine
  // takes to fire the delayed one; neither may have run meanwhile.
  ASSERT_TRUE(spin_until([&] { return gate.waiting() == 2u || runs != 0; }));
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(gate.waiting(), 2u);
  gate.release();
  EXPECT_EQ(runs, 2);
}

// A task that runs a nested main loop (as a blocking modal dialog does)
// must not have the next task run inside it.
TEST(GlibLoop, NestedMainLoopDoesNotReenter) {
  DispatchGate gate;
  GlibLoop loop(gate);
  std::vector<std::string> log;
  loop.post([&] {
    log.push_back("first start");
    spin_until([] { return false; }, milliseconds(30));
    log.push_back("first end");
  });
  loop.post([&] { log.push_back("second"); });
  ASSERT_TRUE(spin_until([&] { return log.size() == 3; }));
  EXPECT_EQ(log, (std::vector<std::string>{"first start", "first end", "second"}));
}

TEST(GlibLoop, WorkPendingWhenTheLoopGoesAwayIsDropped) {
  DispatchGate gate;
  int runs = 0;
  {
    GlibLoop loop(gate);
    loop.post([&] { ++runs; });
    loop.post_after(milliseconds(1), [&] { ++runs; });
  }
  spin_until([] { return false; }, milliseconds(30));
  EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace ui::desktop
