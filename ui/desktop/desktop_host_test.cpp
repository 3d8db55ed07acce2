/*
 * Checks how take_launch_flags edits an argument list in place and what it reports, by running a
 * table of lists and comparing both results for each.
 */
#include "ui/desktop/desktop_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui::desktop {
namespace {

TEST(TakeLaunchFlags, RemovesOnlyTheHostFlagAndKeepsTheRestInOrder) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> kept;
    bool automation;
  };
  // A repeated flag is removed at each place, so two copies leave just the program path, and an
  // empty list must come back empty with automation off.
  const Case cases[] = {
      {{"/bin/app"}, {"/bin/app"}, false},
      {{"/bin/app", "--automation"}, {"/bin/app"}, true},
      {{"/bin/app", "a.ofd", "--automation", "b"}, {"/bin/app", "a.ofd", "b"}, true},
      {{"/bin/app", "--automation", "--automation"}, {"/bin/app"}, true},
      // The program path is never taken for a flag, and look-alikes stay.
      {{"--automation", "--automation=1", "-automation"},
       {"--automation", "--automation=1", "-automation"}, false},
      {{}, {}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    const LaunchOptions options = take_launch_flags(args);
    EXPECT_EQ(args, c.kept);
    EXPECT_EQ(options.automation, c.automation);
  }
}

}  // namespace
}  // namespace ui::desktop
