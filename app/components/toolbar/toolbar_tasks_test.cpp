/*
 * Checks the ribbon's tasks without a window: each test calls a task directly, then compares the
 * captured console output with the state the task left. The places where a task would reach the
 * desktop are replaced, the save dialog by a scripted one and the command runner by a recording
 * one. Tests that need a document load a sample first through the fixture, whose state and
 * temporary directory are new for each test.
 */
#include "app/components/toolbar/toolbar_tasks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/actions/document_actions.h"
#include "ofd/document/open_package.h"
#include "ofd/package/testing/sample_file.h"
#include "platform/testing/recording_command_runner.h"
#include "platform/testing/scoped_env.h"

namespace app {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A save dialog that answers from the test and keeps what it was asked.
class ScriptedDialogs final : public platform::FileDialogProvider {
 public:
  explicit ScriptedDialogs(ofd::Result<std::optional<std::filesystem::path>> answer)
      : answer_(std::move(answer)) {}
  std::optional<platform::FileRecord> pick_file(const platform::FileFilters&) override {
    return std::nullopt;
  }
  std::vector<platform::FileRecord> pick_files(const platform::FileFilters&) override { return {}; }
  ofd::Result<std::optional<std::filesystem::path>> save_file(
      std::string_view file_name, std::span<const std::uint8_t> data,
      const platform::FileFilters& filters) override {
    // The name arrives as a view, so it is copied; the test reads it after the call, when the
    // viewed text may be gone.
    names.emplace_back(file_name);
    data_sizes.push_back(data.size());
    asked_filters.push_back(filters);
    // Returns a copy, so a second call would get the same answer.
    return answer_;
  }
  std::vector<std::string> names;
  std::vector<std::size_t> data_sizes;
  std::vector<platform::FileFilters> asked_filters;

 private:
  ofd::Result<std::optional<std::filesystem::path>> answer_;
};

// The order of the members matters: env_ is built from dir_'s path, and state_ is created only
// once the environment variable is set. Destruction runs the other way, so the directory goes
// last.
class ToolbarTasksTest : public ::testing::Test {
 protected:
  // XDG_STATE_HOME names the directory for a user's state files; pointing it into the temporary
  // directory keeps the tests off the real one.
  ToolbarTasksTest() : env_("XDG_STATE_HOME", (dir_.path() / "state").string()) {}
  // Loads a sample with its console output swallowed, so that a test's own capture starts empty.
  // The assertion ends only this helper: after a failed load the calling test still runs on.
  void load(const std::string& sample) {
    ::testing::internal::CaptureStdout();
    auto loaded = load_document(state_, std::nullopt, ofd::testing::read_sample(sample));
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(loaded.has_value()) << loaded.error();
  }

  platform::testing::TempDir dir_;
  platform::testing::ScopedEnv env_;
  AppState state_ = AppState::create_standalone();
};

TEST(SuggestedSaveNameTest, KeepsTheTitleAsOneFileName) {
  struct Case {
    std::string_view title, want;
  };
  // Only "/" and control characters change. In "../../etc/passwd" the three slashes become "_" and
  // the dots stay, giving ".._.._etc_passwd.ofd". Backslash, colon and space are kept, and a title
  // that already ends in ".ofd" gets a second one. An empty title leaves just the extension.
  const Case cases[] = {
      {"Report", "Report.ofd"},
      {"Untitled", "Untitled.ofd"},
      {"", ".ofd"},
      {"a.ofd", "a.ofd.ofd"},
      {"发票 2024", "发票 2024.ofd"},
      {"../../etc/passwd", ".._.._etc_passwd.ofd"},
      {"line\nbreak\ttab\x7f", "line_break_tab_.ofd"},
      {"back\\slash: ok", "back\\slash: ok.ofd"},
  };
  for (const Case& c : cases) EXPECT_EQ(suggested_save_name(c.title), c.want) << c.title;
}

TEST_F(ToolbarTasksTest, SaveAsAsksWithoutContentThenWritesThePackage) {
  load("ofdrw-layout-1-1.ofd");
  std::filesystem::path target = dir_.path() / "out.ofd";
  ScriptedDialogs dialogs{std::optional<std::filesystem::path>(target)};
  ::testing::internal::CaptureStdout();
  run_save_as_task(state_, dialogs);
  std::string out = ::testing::internal::GetCapturedStdout();

  std::string title = state_.doc_state.peek().summary.title;
  EXPECT_EQ(dialogs.names, std::vector<std::string>{title + ".ofd"});
  // The dialog gets nothing to write: the chosen file is never emptied
  // before the package writer replaces it.
  EXPECT_EQ(dialogs.data_sizes, std::vector<std::size_t>{0});
  const platform::FileFilters ofd_files{{"OFD 文件", {"ofd"}}};
  EXPECT_EQ(dialogs.asked_filters, std::vector<platform::FileFilters>{ofd_files});
  EXPECT_THAT(out, HasSubstr("Document saved successfully. " + target.string()));
  // Opening the written bytes again shows that a readable package reached the target, not merely
  // that a file exists.
  auto reopened = ofd::open_package(ofd::testing::read_file_bytes(target));
  EXPECT_TRUE(reopened.has_value());
  // Save-as does not tie the document to the chosen file: one loaded without a path still has
  // none.
  EXPECT_FALSE(state_.doc_state.peek().file_path.has_value());
}

TEST_F(ToolbarTasksTest, SaveAsReportsCancelAndDialogError) {
  load("ofdrw-layout-1-1.ofd");
  const std::string title = state_.doc_state.peek().summary.title;
  struct Case {
    ofd::Result<std::optional<std::filesystem::path>> answer;
    const char* out;
    const char* err;
  };
  // The first answer is a success that holds no path, which is a cancel; the second is an error
  // from the dialog itself.
  const Case cases[] = {
      {std::optional<std::filesystem::path>(), "Save cancelled\n", ""},
      {std::unexpected(ofd::OfdError::not_supported()), "",
       "Dialog error: Not supported on this platform\n"},
  };
  for (const Case& c : cases) {
    ScriptedDialogs dialogs(c.answer);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(run_save_as_task(state_, dialogs));
    std::string err = ::testing::internal::GetCapturedStderr();
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, c.out);
    // An empty expected text is found in any output, so the cancel case asks nothing of standard
    // error.
    EXPECT_THAT(err, HasSubstr(c.err));
    EXPECT_EQ(dialogs.names, std::vector<std::string>{title + ".ofd"});
  }
}

// With nothing to save, no dialog is shown (a chosen file would be left
// empty), and the window says why.
TEST_F(ToolbarTasksTest, SaveAsWithoutADocumentAsksNothingAndSaysWhy) {
  std::filesystem::path kept = dir_.path() / "kept.ofd";
  // The dialog would answer with a usable path, so the empty list of names below can only mean
  // that it was never asked.
  ScriptedDialogs dialogs{std::optional(kept)};
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(run_save_as_task(state_, dialogs));
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("Save failed: No editor available\n"));
  EXPECT_TRUE(dialogs.names.empty());
  EXPECT_EQ(state_.ui_state.peek().notice, (Notice{"no_document", ""}));
  EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST_F(ToolbarTasksTest, OpenTaskReportsSuccessAndFailure) {
  // Nothing is edited here, so nothing is asked.
  const UnsavedChangesPrompt prompt{
      [](const platform::UnsavedChangesTexts&) {
        // Reaching the prompt is itself the failure; the cancel is returned only because the
        // callback must give a choice.
        ADD_FAILURE() << "asked without unsaved changes";
        return platform::UnsavedChangesChoice::kCancel;
      },
      nullptr};
  ::testing::internal::CaptureStdout();
  run_open_task(state_, ofd::testing::read_sample("ofdrw-layout-1-1.ofd"), prompt);
  EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("Load success\n"));
  EXPECT_EQ(state_.doc_state.peek().page_count, 3u);

  ::testing::internal::CaptureStderr();
  // Seven bytes that are no zip archive, so parsing fails. The three-page document from the first
  // load is still open and must survive.
  run_open_task(state_, {'n', 'o', 't', ' ', 'z', 'i', 'p'}, prompt);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(err, HasSubstr("Load failed: Failed to parse OFD document: "));
  EXPECT_EQ(state_.doc_state.peek().page_count, 3u);  // the open document stays
}

// No line is printed; the notice is what says why.
TEST_F(ToolbarTasksTest, UndoAndRedoWithoutADocumentPrintNothing) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  run_undo_task(state_);
  run_redo_task(state_);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(state_.ui_state.peek().notice, (Notice{"no_document", ""}));
}

TEST(ShareTaskTest, OpensTheWebPageAndLeavesTheAssociationAlone) {
  // The recorder keeps apart the commands that were run and those that were started; the web page
  // belongs to the second list.
  platform::testing::RecordingCommandRunner runner;
  ::testing::internal::CaptureStdout();
  run_share_task(runner);
  run_share_task(runner);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Share file functionality triggered\nShare file functionality triggered\n");
  EXPECT_TRUE(runner.runs.empty());  // no association tool was run
  ASSERT_EQ(runner.starts.size(), 2u);
  // Program and address are separate arguments, so the address is passed whole, with no shell to
  // split it.
  EXPECT_EQ(runner.starts[0], (std::vector<std::string>{"xdg-open", std::string(kProductWebPage)}));

  ::testing::internal::CaptureStdout();
  run_export_task();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Export functionality triggered\n");
}

}  // namespace
}  // namespace app
