/*
 * Checks the argument vector built for URIs and paths, then the start itself through a recording
 * runner in place of the real one, once with success and once with a failure.
 */
#include "platform/open_with_system.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testing/recording_command_runner.h"

namespace platform {
namespace {

TEST(OpenCommand, KeepsUrisAndTurnsPathsIntoFileUris) {
  const std::string cwd = std::filesystem::current_path().native();
  struct Case {
    std::string target;
    std::string arg;
  };
  // The expected URIs show escaping byte by byte: a space becomes `%20`, the two bytes C3 A9
  // become `%C3%A9`, and a lone FF, which is not valid UTF-8, still becomes `%FF`.
  const Case cases[] = {
      {"https://example.org/a?b=c&d", "https://example.org/a?b=c&d"},
      {"mailto:someone@example.org", "mailto:someone@example.org"},
      {"file:///tmp/x.html", "file:///tmp/x.html"},
      {"/tmp/print page 1.html", "file:///tmp/print%20page%201.html"},
      {"/tmp/\xC3\xA9$(id).ofd", "file:///tmp/%C3%A9$(id).ofd"},
      // A relative name that looks like an option is still a file.
      {"--help", "file://" + cwd + "/--help"},
      {"/tmp/bad\xFF", "file:///tmp/bad%FF"},
  };
  for (const Case& c : cases) {
    const auto argv = open_command(c.target);
    // Fatal, because the checks below index `argv[1]`.
    ASSERT_EQ(argv.size(), 2u) << c.target;
    EXPECT_EQ(argv[0], "xdg-open");
    EXPECT_EQ(argv[1], c.arg) << c.target;
  }
}

TEST(OpenUrl, StartsTheOpenerAndReportsAFailureToStartIt) {
  testing::RecordingCommandRunner ok;
  open_url("https://example.org", ok);
  ASSERT_EQ(ok.starts.size(), 1u);
  EXPECT_EQ(ok.starts[0], (std::vector<std::string>{"xdg-open", "https://example.org"}));
  EXPECT_TRUE(ok.runs.empty());  // never waits for the opener

  testing::RecordingCommandRunner broken([](const std::vector<std::string>&) -> ofd::Result<CommandOutput> {
    // Of these three values only the message reaches standard error; `spawn` and 2 are absent from
    // the expected text.
    return std::unexpected(ofd::OfdError::io(ofd::LibraryError{"spawn", 2, "No such file or directory"}));
  });
  ::testing::internal::CaptureStderr();
  open_url("https://example.org", broken);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Failed to open URL: No such file or directory\n");
}

}  // namespace
}  // namespace platform
