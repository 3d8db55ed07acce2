/*
 * Runs real programs through the system runner to check argument passing, captured output and
 * error kinds, so printf, ls and true must be in PATH.
 */
#include "platform/command_runner.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(SystemCommandRunner, PassesArgumentsVerbatimWithoutAShell) {
  // Shell syntax in an argument must reach the program untouched.
  auto r = system_command_runner().run({"printf", "%s|", "a b", "$HOME;`id`", "*", "'\"x"});
  ASSERT_TRUE(r.has_value()) << r.error().display();
  EXPECT_EQ(r->exit_code, 0);
  // printf repeats its format for each argument, so every bar marks where one ended: "a b" arrived
  // whole.
  EXPECT_EQ(r->out, "a b|$HOME;`id`|*|'\"x|");
}

TEST(SystemCommandRunner, ReportsExitCodeAndStandardError) {
  auto r = system_command_runner().run({"ls", "/nonexistent-folder-of-tarvo-tests"});
  ASSERT_TRUE(r.has_value());
  // The code ls uses for a missing file differs between systems, so only non-zero is asked for.
  EXPECT_NE(r->exit_code, 0);
  EXPECT_NE(r->err.find("nonexistent-folder-of-tarvo-tests"), std::string::npos);
  EXPECT_TRUE(r->out.empty());
}

TEST(SystemCommandRunner, FailsWhenNothingCanBeStarted) {
  // The explicit length 3 keeps the NUL inside the string; without it the argument would be just
  // "a".
  const std::vector<std::vector<std::string>> cases = {
      {"tarvo-no-such-program-xyz"},
      {},
      {"printf", std::string("a\0b", 3)},
  };
  for (const auto& argv : cases) {
    auto r = system_command_runner().run(argv);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().kind(), ofd::OfdError::Kind::kIo);
    auto s = system_command_runner().start(argv);
    ASSERT_FALSE(s.has_value());
    EXPECT_EQ(s.error().kind(), ofd::OfdError::Kind::kIo);
  }
}

TEST(SystemCommandRunner, StartReturnsWithoutWaiting) {
  EXPECT_TRUE(system_command_runner().start({"true"}).has_value());
}

}  // namespace
}  // namespace platform
