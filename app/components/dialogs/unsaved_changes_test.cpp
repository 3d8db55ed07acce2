// The unsaved-changes question: asked only with changes, in the current
// language; each answer's outcome; the window's close guarded by the dialog
// host; an open over an edited document asking the same.
#include "app/components/dialogs/unsaved_changes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/actions/edit_actions.h"
#include "app/actions/view_actions.h"
#include "app/components/dialogs/common_dialog.h"
#include "app/components/testing/app_state_host.h"
#include "app/components/toolbar/toolbar_tasks.h"
#include "ofd/document/open_package.h"
#include "ofd/model/content_object.h"
#include "ofd/model/path_object.h"
#include "ofd/package/testing/sample_file.h"
#include "platform/testing/scoped_env.h"
#include "ui/close_guard.h"
#include "ui/testing/test_app.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using platform::UnsavedChangesChoice;

// A save dialog answering with a path (or a cancel) and counting its uses.
class ScriptedSaveDialog final : public platform::FileDialogProvider {
 public:
  // The answer is fixed for the dialog's life: a path stands for a chosen file, nullopt for a
  // cancelled dialog.
  explicit ScriptedSaveDialog(std::optional<fs::path> answer) : answer_(std::move(answer)) {}
  std::optional<platform::FileRecord> pick_file(const platform::FileFilters&) override { return std::nullopt; }
  std::vector<platform::FileRecord> pick_files(const platform::FileFilters&) override { return {}; }
  // Takes the bytes but writes nothing; it only names the path. A file found there afterwards was
  // therefore written by the save task, and a path in a missing folder makes that task fail, not
  // this dialog.
  ofd::Result<std::optional<fs::path>> save_file(std::string_view, std::span<const std::uint8_t>,
                                                 const platform::FileFilters&) override {
    ++asked;
    return answer_;
  }
  int asked = 0;

 private:
  std::optional<fs::path> answer_;
};

class UnsavedChangesTest : public ::testing::Test {
 protected:
  // dir_ is declared before env_ and so exists when its path is needed here. The variable keeps
  // whatever is stored under the state home inside the temporary folder for the length of the
  // test.
  UnsavedChangesTest() : env_("XDG_STATE_HOME", (dir_.path() / "state").string()) {
    ::testing::internal::CaptureStdout();
    // GoogleTest allows one stdout capture at a time, so each capture has to be read before the
    // next begins. For the same reason edit() and settle() must not be called inside a test's own
    // capture.
    auto loaded = load_document(state_, std::nullopt, ofd::testing::read_sample("ofdrw-conv-helloworld.ofd"));
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(loaded.has_value());
  }

  // A prompt that answers `choice` and keeps the texts it was shown; the
  // save dialog answers `save_path`.
  UnsavedChangesPrompt prompt(UnsavedChangesChoice choice, std::optional<fs::path> save_path = std::nullopt) {
    // Each prompt gets a new save dialog, so `asked` starts at zero. The fixture keeps a share of
    // it to read the count afterwards; an earlier prompt's dialog is no longer reachable through
    // dialog_.
    dialog_ = std::make_shared<ScriptedSaveDialog>(std::move(save_path));
    return {[this, choice](const platform::UnsavedChangesTexts& texts) {
              shown_.push_back(texts);
              return choice;
            },
            dialog_};
  }

  // Adds a small closed path to the document, which is enough to set `modified`. A failed ASSERT
  // leaves only this helper; the test that called it goes on.
  void edit() {
    ofd::PathObject square;
    square.id = "edit";
    square.boundary = "10 10 20 20";
    square.abbreviated_data = "M 0 0 L 20 0 L 20 20 Z";
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(add_object(state_, ofd::ContentObject(std::move(square))).has_value());
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(state_.doc_state.peek().modified);
  }

  bool settle(const UnsavedChangesPrompt& p) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    bool allowed = settle_unsaved_changes(state_, p);
    ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    return allowed;
  }

  // The order matters both ways: dir_ is created before env_ uses it, and env_ restores the
  // variable before the folder goes away.
  platform::testing::TempDir dir_;
  platform::testing::ScopedEnv env_;
  AppState state_ = AppState::create_standalone();
  std::shared_ptr<ScriptedSaveDialog> dialog_;
  std::vector<platform::UnsavedChangesTexts> shown_;
};

TEST_F(UnsavedChangesTest, WithoutChangesNothingIsAsked) {
  // The prompt would answer cancel, so a true result can only come from not asking.
  EXPECT_TRUE(settle(prompt(UnsavedChangesChoice::kCancel)));
  EXPECT_TRUE(shown_.empty());
}

TEST_F(UnsavedChangesTest, EachAnswerAndItsOutcome) {
  const fs::path target = dir_.path() / "saved.ofd";
  // The parent folders do not exist, so writing there fails although the dialog gave a path.
  const fs::path unwritable = dir_.path() / "no" / "such" / "folder.ofd";
  struct Case {
    const char* name;
    UnsavedChangesChoice choice;
    std::optional<fs::path> save_path;
    bool allowed;
    int save_dialogs;
    bool still_modified;
  };
  // The cases share one edited document and run in order. The successful save has to stay last: it
  // clears `modified`, and a case after it would be let through without a question. Discard leaves
  // the flag set, since it only allows the document to go and reverts nothing.
  const Case cases[] = {
      {"discard", UnsavedChangesChoice::kDiscard, std::nullopt, true, 0, true},
      {"cancel", UnsavedChangesChoice::kCancel, std::nullopt, false, 0, true},
      {"save, dialog cancelled", UnsavedChangesChoice::kSave, std::nullopt, false, 1, true},
      {"save that fails", UnsavedChangesChoice::kSave, unwritable, false, 1, true},
      {"save", UnsavedChangesChoice::kSave, target, true, 1, false},
  };
  edit();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read anew for each case and compared after the answer. It stays the same even for the
    // successful save, which changes `modified` but not the stamp.
    const std::string stamp = state_.doc_state.peek().doc_mod_stamp;
    EXPECT_EQ(settle(prompt(c.choice, c.save_path)), c.allowed);
    EXPECT_EQ(dialog_->asked, c.save_dialogs);
    EXPECT_EQ(state_.doc_state.peek().modified, c.still_modified);
    EXPECT_EQ(state_.doc_state.peek().doc_mod_stamp, stamp);  // the document is as it was
  }
  // The saved bytes open as a package again, so the save wrote a readable document and not merely
  // some file.
  EXPECT_TRUE(ofd::open_package(ofd::testing::read_file_bytes(target)).has_value());
  EXPECT_FALSE(fs::exists(unwritable));
  // After the save there is nothing left to ask about.
  shown_.clear();
  EXPECT_TRUE(settle(prompt(UnsavedChangesChoice::kCancel)));
  EXPECT_TRUE(shown_.empty());
}

TEST_F(UnsavedChangesTest, TheQuestionSpeaksTheInterfaceLanguage) {
  edit();
  settle(prompt(UnsavedChangesChoice::kCancel));
  // Switches between two questions on the same document, which shows that the texts are looked up
  // at each question and not kept from the first.
  toggle_language(state_);
  settle(prompt(UnsavedChangesChoice::kCancel));
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].title, "未保存的更改");
  EXPECT_EQ(shown_[0].save, "保存");
  EXPECT_EQ(shown_[0].discard, "不保存");
  EXPECT_EQ(shown_[0].cancel, "取消");
  EXPECT_EQ(shown_[1].title, "Unsaved changes");
  EXPECT_EQ(shown_[1].question, "The document has changes that are not saved. Save them first?");
  EXPECT_EQ(shown_[1].discard, "Don't Save");
}

// The dialog host holds the window's close while the user cancels.
TEST_F(UnsavedChangesTest, TheDialogHostGuardsTheWindowsClose) {
  ui::testing::TestApp t;
  ui::CloseRequests requests;
  t.runtime().provide(requests);
  // Shared with the callback, so the test can change the answer after the prompt has been handed
  // to the runtime.
  auto choice = std::make_shared<UnsavedChangesChoice>(UnsavedChangesChoice::kCancel);
  t.runtime().provide(UnsavedChangesPrompt{
      [this, choice](const platform::UnsavedChangesTexts& texts) {
        shown_.push_back(texts);
        return *choice;
      },
      std::make_shared<ScriptedSaveDialog>(std::nullopt)});
  t.mount(app::testing::host_with(state_, ui::component(CommonDialog)));

  // Nothing is modified yet, so the guard lets the close through without a question.
  EXPECT_TRUE(requests.allow_close());
  EXPECT_TRUE(shown_.empty());
  edit();
  // The edit came after mounting, so the guard has to look at the document when the close is
  // requested, not when it was set up.
  EXPECT_FALSE(requests.allow_close());
  EXPECT_EQ(shown_.size(), 1u);
  *choice = UnsavedChangesChoice::kDiscard;
  EXPECT_TRUE(requests.allow_close());
  EXPECT_TRUE(t.failures().empty());
}

// Opening another document over an edited one asks the same; a cancel
// keeps the open document, a discard opens the other.
TEST_F(UnsavedChangesTest, OpeningOverAnEditedDocumentAsksFirst) {
  edit();
  // Kept to show that a cancelled open leaves the very same editor in place, not an equal one
  // loaded again.
  const auto before = state_.doc_state.peek().editor;
  ::testing::internal::CaptureStdout();
  run_open_task(state_, ofd::testing::read_sample("ofdrw-layout-1-1.ofd"), prompt(UnsavedChangesChoice::kCancel));
  EXPECT_THAT(::testing::internal::GetCapturedStdout(), ::testing::HasSubstr("Open cancelled\n"));
  EXPECT_EQ(state_.doc_state.peek().editor, before);

  ::testing::internal::CaptureStdout();
  run_open_task(state_, ofd::testing::read_sample("ofdrw-layout-1-1.ofd"), prompt(UnsavedChangesChoice::kDiscard));
  EXPECT_THAT(::testing::internal::GetCapturedStdout(), ::testing::HasSubstr("Load success\n"));
  // Three pages are those of the second sample, so the document was really replaced.
  EXPECT_EQ(state_.doc_state.peek().page_count, 3u);
  // One question for each open: the cancel left the document modified, so the second attempt had
  // to ask again.
  EXPECT_EQ(shown_.size(), 2u);
}

}  // namespace
}  // namespace app
