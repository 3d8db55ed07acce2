/*
 * Drives a DispatchGate by hand, with no main loop, and reads the order of execution from what the
 * submitted lambdas record. The cases cover nested holds, work submitted from running work, a
 * release made inside a handler, the scoped hold and an unbalanced release.
 */
#include "ui/desktop/dispatch_gate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui::desktop {
namespace {

TEST(DispatchGate, RunsFreeWorkAtOnceAndHeldWorkInOrderAfterRelease) {
  DispatchGate gate;
  std::vector<std::string> log;
  gate.submit([&] { log.push_back("a"); });
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));

  gate.hold();
  // Holds are counted, so the second needs its own release before b and c may run.
  gate.hold();
  gate.submit([&] { log.push_back("b"); });
  gate.submit([&] { log.push_back("c"); });
  gate.release();
  EXPECT_EQ(log.size(), 1u) << "one hold is still in place";
  EXPECT_EQ(gate.waiting(), 2u);
  gate.release();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(gate.waiting(), 0u);
}

// A handler that spins a nested main loop (a modal dialog run inline) must
// not see the next event delivered into its middle.
TEST(DispatchGate, WorkSubmittedWhileWorkRunsWaitsForItToReturn) {
  DispatchGate gate;
  std::vector<std::string> log;
  gate.submit([&] {
    log.push_back("outer start");
    gate.submit([&] {
      log.push_back("inner");
      gate.submit([&] { log.push_back("innermost"); });
    });
    EXPECT_TRUE(gate.running());
    log.push_back("outer end");
  });
  // Neither nested submit runs its work on the spot, because depth_ is 1 during each piece; the
  // outermost pump picks them up one after another.
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "outer end", "inner", "innermost"}));
}

TEST(DispatchGate, ReleaseInsideRunningWorkLeavesTheDrainToTheOuterRun) {
  DispatchGate gate;
  std::vector<std::string> log;
  gate.hold();
  gate.submit([&] { log.push_back("waited"); });
  // A dialog closing inside a handler's nested loop.
  gate.release();
  ASSERT_EQ(log, (std::vector<std::string>{"waited"}));

  gate.submit([&] {
    gate.hold();
    gate.submit([&] { log.push_back("during modal"); });
    // The last hold goes here, but the handler is still running, so the work waits until after
    // "handler end".
    gate.release();
    log.push_back("handler end");
  });
  EXPECT_EQ(log, (std::vector<std::string>{"waited", "handler end", "during modal"}));
}

TEST(DispatchGate, HoldScopeReleasesOnExit) {
  DispatchGate gate;
  int runs = 0;
  {
    GateHold hold(gate);
    gate.submit([&] { ++runs; });
    EXPECT_EQ(runs, 0);
  }
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(gate.held());
}

TEST(DispatchGateDeathTest, ReleaseWithoutHoldStops) {
  DispatchGate gate;
  // The abort happens in a child process, which must also print the matching text.
  EXPECT_DEATH(gate.release(), "release without hold");
}

}  // namespace
}  // namespace ui::desktop
