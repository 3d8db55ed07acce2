/*
 * Checks the folder lookups under environment values set for one scope, and the program path
 * against the name of the test binary.
 */
#include "platform/user_dirs.h"

#include <gtest/gtest.h>

#include "platform/testing/scoped_env.h"

namespace platform {
namespace {

using testing::ScopedEnv;

TEST(UserDirs, HonourAbsoluteXdgValuesOnly) {
  struct Case {
    std::optional<std::string> xdg;
    std::string state;
  };
  // The same value goes into both variables: an absolute one is expected back unchanged, while an
  // unset, empty or relative one gives the default below /home/ann.
  const Case cases[] = {
      {"/srv/state", "/srv/state"},
      {std::nullopt, "/home/ann/.local/state"},
      {"", "/home/ann/.local/state"},
      {"relative/state", "/home/ann/.local/state"},
  };
  ScopedEnv home("HOME", "/home/ann");
  for (const Case& c : cases) {
    // Declared inside the loop so that each case's values are undone before the next begins.
    ScopedEnv state("XDG_STATE_HOME", c.xdg);
    ScopedEnv data("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(user_state_home(), std::filesystem::path(c.state));
    std::string data_expected = c.state == "/srv/state" ? c.state : "/home/ann/.local/share";
    EXPECT_EQ(user_data_home(), std::filesystem::path(data_expected));
  }
}

TEST(UserDirs, FallBackOnThePasswordDatabaseWithoutHome) {
  ScopedEnv home("HOME", std::nullopt);
  ScopedEnv state("XDG_STATE_HOME", std::nullopt);
  const auto dir = home_dir();
  // Without HOME the outcome depends on the machine's user entry, so a missing one skips the test
  // rather than failing it.
  if (!dir) GTEST_SKIP() << "this user has no entry in the password database";
  EXPECT_TRUE(dir->is_absolute());
  EXPECT_EQ(user_state_home(), *dir / ".local/state");
}

TEST(UserDirs, ExecutablePathIsThisTestProgram) {
  const auto exe = executable_path();
  ASSERT_TRUE(exe.has_value());
  EXPECT_EQ(exe->filename(), "platform_tests");
}

}  // namespace
}  // namespace platform
