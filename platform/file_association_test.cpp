/*
 * Tests the association at three levels: the text of the desktop entry, the registration against a
 * recording command runner, and the registration with the real desktop tools. The recording runner
 * notes each argument vector and takes its reply from a function, so a test can pick the step at
 * which a tool fails. Registration writes into a temporary folder, and the tests read the
 * resulting files back from there.
 */
#include "platform/file_association.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/testing/recording_command_runner.h"
#include "platform/testing/scoped_env.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::RecordingCommandRunner;

using testing::read_all;

// Returns the value of the Exec line, which the entry must contain. The leading newline ties the
// match to a line start and makes the key 6 characters long: with the match at 10 and the next
// newline at 18, the value starts at 16 and is 18 - 10 - 6 = 2 long.
std::string exec_line(const std::string& entry) {
  const size_t at = entry.find("\nExec=");
  return entry.substr(at + 6, entry.find('\n', at + 1) - at - 6);
}

// Answers every tool with success and the query with `named`.
RecordingCommandRunner::Answer answering(std::string named) {
  // The name is captured by value because the returned function outlives this call.
  return [named](const std::vector<std::string>& argv) -> ofd::Result<CommandOutput> {
    // Only "xdg-mime query" has "query" as its second argument. "xdg-mime default" and the
    // database tools fall through to the empty success.
    if (argv.size() > 1 && argv[1] == "query") return CommandOutput{0, named, ""};
    return CommandOutput{};
  };
}

TEST(DesktopEntry, ExecQuotesTheProgramPath) {
  struct Case {
    std::string program;
    std::string exec;
  };
  // The expected texts are what stands in the file, after both layers of escaping. The single
  // backslash in /opt/back\slash is two after the Exec quoting and four after the string escapes,
  // hence eight in the C++ literal.
  const Case cases[] = {
      {"/opt/tarvo/tarvo-editor", "\"/opt/tarvo/tarvo-editor\" %f"},
      {"/opt/My Apps/tarvo", "\"/opt/My Apps/tarvo\" %f"},
      // Quote, dollar and backtick are escaped inside the quotes; every
      // backslash is then doubled once more by the string escapes.
      {"/opt/a\"b$c`d", "\"/opt/a\\\\\"b\\\\$c\\\\`d\" %f"},
      {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\" %f"},
      {"/opt/100%/t", "\"/opt/100%%/t\" %f"},
      {"/opt/中文/t;x", "\"/opt/中文/t;x\" %f"},
  };
  for (const Case& c : cases) {
    auto entry = desktop_entry_text(c.program, "/icons/t.png");
    ASSERT_TRUE(entry.has_value()) << c.program;
    EXPECT_EQ(exec_line(*entry), c.exec) << c.program;
    // The newlines on both sides make sure that the key fills a line of its own.
    EXPECT_NE(entry->find("\nMimeType=application/ofd;\n"), std::string::npos);
    EXPECT_NE(entry->find("\nIcon=/icons/t.png\n"), std::string::npos);
  }
}

TEST(DesktopEntry, RefusesPathsItCannotCarry) {
  // The byte 0xFF never occurs in UTF-8, and the newline in the second path would otherwise start
  // a second Exec line. The icon is empty in both calls, so the error comes from the program path.
  for (const std::string& bad : {std::string("/opt/\xFF/t"), std::string("/opt/a\nExec=evil")}) {
    auto entry = desktop_entry_text(bad, "");
    ASSERT_FALSE(entry.has_value());
    EXPECT_EQ(entry.error().kind(), ofd::OfdError::Kind::kValidation);
  }
}

TEST(RegisterFileAssociation, WritesTheXdgFilesAndRunsTheToolsFromArgumentVectors) {
  testing::TempDir home;
  // The space in the folder name shows that a path reaches the tools as one argument, without
  // being split.
  const fs::path data = home.path() / "data dir";
  // The answer ends in a line break as the real tool's does, so success depends on the trimming.
  RecordingCommandRunner runner(answering("tarvo-editor.desktop\n"));
  // The registration does not look into the image, so four bytes will do. 0x89 is not valid UTF-8
  // here and shows that the bytes are written unchanged.
  const std::uint8_t png[] = {0x89, 'P', 'N', 'G'};
  ASSERT_TRUE(register_file_association("/opt/My Apps/tarvo", data, png, runner).has_value());

  const std::string mime = read_all(data / "mime/packages/tarvo-editor.xml");
  EXPECT_NE(mime.find("<mime-type type=\"application/ofd\">"), std::string::npos);
  EXPECT_NE(mime.find("<glob pattern=\"*.ofd\"/>"), std::string::npos);
  const fs::path icon = data / "tarvo-editor/tarvo-editor.png";
  EXPECT_EQ(read_all(icon), std::string("\x89PNG"));
  const std::string entry = read_all(data / "applications/tarvo-editor.desktop");
  EXPECT_EQ(exec_line(entry), "\"/opt/My Apps/tarvo\" %f");
  EXPECT_NE(entry.find("\nIcon=" + icon.native() + "\n"), std::string::npos);

  const std::vector<std::vector<std::string>> expected = {
      {"update-mime-database", (data / "mime").native()},
      {"update-desktop-database", (data / "applications").native()},
      {"xdg-mime", "default", "tarvo-editor.desktop", "application/ofd"},
      {"xdg-mime", "query", "default", "application/ofd"},
  };
  // Comparing the whole list checks the order as well: the caches first, then the default, then
  // the query.
  EXPECT_EQ(runner.runs, expected);
  EXPECT_TRUE(runner.starts.empty());
}

TEST(RegisterFileAssociation, WithoutIconBytesTheEntryHasNoIcon) {
  testing::TempDir home;
  RecordingCommandRunner runner(answering("tarvo-editor.desktop"));
  ASSERT_TRUE(register_file_association("/opt/t", home.path(), {}, runner).has_value());
  EXPECT_EQ(read_all(home.path() / "applications/tarvo-editor.desktop").find("Icon="), std::string::npos);
  // Even the icon's folder is missing, since it is created only on the way to writing the icon.
  EXPECT_FALSE(fs::exists(home.path() / "tarvo-editor"));
}

TEST(RegisterFileAssociation, FailsUnlessTheDesktopNamesOurEntry) {
  struct Case {
    const char* what;
    RecordingCommandRunner::Answer answer;
    std::string display;
  };
  // Each case ends the sequence at its own point: the mismatch after the last query, the failing
  // update-mime-database and the missing tool at the first run, and the silent xdg-mime at the
  // third, once both caches are built.
  const Case cases[] = {
      {"another default", answering("org.other.Viewer.desktop\n"),
       "application/ofd still opens with \"org.other.Viewer.desktop\" instead of tarvo-editor.desktop"},
      {"tool fails with a message",
       [](const std::vector<std::string>& argv) -> ofd::Result<CommandOutput> {
         // In the expected text the stray 0xFF has become U+FFFD (EF BF BD) and the final newline
         // is gone.
         if (argv[0] == "update-mime-database") return CommandOutput{1, "", "bad package \xFF\n"};
         return CommandOutput{};
       },
       "bad package \xEF\xBF\xBD"},
      {"tool fails silently",
       [](const std::vector<std::string>& argv) -> ofd::Result<CommandOutput> {
         if (argv[0] == "xdg-mime") return CommandOutput{4, "", ""};
         return CommandOutput{};
       },
       "xdg-mime ended with exit code 4"},
      {"tool missing",
       [](const std::vector<std::string>&) -> ofd::Result<CommandOutput> {
         // The runner's error must come through as it is, so the text begins with "I/O error" and
         // names no exit code.
         return std::unexpected(ofd::OfdError::io(ofd::LibraryError{"spawn", 0, "no such program"}));
       },
       "I/O error: no such program"},
  };
  for (const Case& c : cases) {
    testing::TempDir home;
    RecordingCommandRunner runner(c.answer);
    auto r = register_file_association("/opt/t", home.path(), {}, runner);
    ASSERT_FALSE(r.has_value()) << c.what;
    EXPECT_EQ(r.error().display(), c.display) << c.what;
  }
}

TEST(RegisterFileAssociation, FailsWhenTheFilesCannotBeWritten) {
  testing::TempDir home;
  const fs::path blocked = home.path() / "data";
  // The temporary stream closes at the end of the statement, so a regular file stands where
  // create_directories needs a folder.
  std::ofstream(blocked) << "a file where the folder should be";
  RecordingCommandRunner runner(answering("tarvo-editor.desktop"));
  auto r = register_file_association("/opt/t", blocked, {}, runner);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().kind(), ofd::OfdError::Kind::kIo);
  // The write error returns before the first tool, so nothing was run.
  EXPECT_TRUE(runner.runs.empty());
}

// The real desktop tools, confined to a temporary home.
TEST(RegisterFileAssociation, RealToolsMakeOurEntryTheDefault) {
  for (const char* tool : {"/usr/bin/update-mime-database", "/usr/bin/update-desktop-database",
                           "/usr/bin/xdg-mime", "/usr/bin/desktop-file-validate"}) {
    if (!fs::exists(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  testing::TempDir home;
  // The tools are child processes and inherit these variables, which keeps their reads and writes
  // of user settings inside the temporary home.
  testing::ScopedEnv h("HOME", home.path().native());
  testing::ScopedEnv d("XDG_DATA_HOME", (home.path() / "share").native());
  testing::ScopedEnv c("XDG_CONFIG_HOME", (home.path() / "config").native());
  // xdg-mime chooses its method by desktop; this value selects the generic one, which edits
  // mimeapps.list itself.
  testing::ScopedEnv de("XDG_CURRENT_DESKTOP", "X-Generic");
  const std::uint8_t png[] = {0x89, 'P', 'N', 'G'};
  // The folder given here has to equal XDG_DATA_HOME, or xdg-mime would look for the entry
  // elsewhere. The space and quotes in the program path put the escaping before a real parser.
  auto r = register_file_association("/opt/My Apps/tarvo \"editor\"", home.path() / "share", png,
                                     system_command_runner());
  ASSERT_TRUE(r.has_value()) << r.error().display();
  EXPECT_NE(read_all(home.path() / "config/mimeapps.list").find("application/ofd=tarvo-editor.desktop"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(home.path() / "share/mime/mime.cache"));

  // desktop-file-validate judges the entry independently of this code, and its output goes into
  // the failure message.
  auto valid = system_command_runner().run(
      {"desktop-file-validate", (home.path() / "share/applications/tarvo-editor.desktop").native()});
  ASSERT_TRUE(valid.has_value());
  EXPECT_EQ(valid->exit_code, 0) << valid->out << valid->err;
}

}  // namespace
}  // namespace platform
