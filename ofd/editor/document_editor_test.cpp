/*
 * Checks the editor's history and selection rules. A probe command that leaves the document alone
 * isolates the stack handling, with a counter showing which calls were made. The selection tests
 * use real commands on the fixture document and read the result back through the internal access
 * helpers.
 */
#include "ofd/editor/document_editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ofd/editor/internal/document_access.h"
#include "ofd/editor/testing/editor_fixture.h"

namespace ofd {
namespace {

// Counts its runs and fails where told to.
class ProbeCommand : public EditCommand {
 public:
  // The counter belongs to the test and must outlive the editor, since the editor owns the probes
  // and may destroy them at any step. It goes up on execute and down on undo, even when the call
  // then fails; redo is inherited and counts as another execute.
  explicit ProbeCommand(int* runs, bool fail_execute = false, bool fail_undo = false)
      : runs_(runs), fail_execute_(fail_execute), fail_undo_(fail_undo) {}
  EditStatus execute(OfdDocument&) override {
    ++*runs_;
    if (fail_execute_) return std::unexpected(EditError::invalid_operation());
    return {};
  }
  EditStatus undo(OfdDocument&) override {
    --*runs_;
    if (fail_undo_) return std::unexpected(EditError::no_state());
    return {};
  }
  std::string description() const override { return "probe"; }

 private:
  int* runs_;
  bool fail_execute_;
  bool fail_undo_;
};

TEST(DocumentEditor, HistoryKeepsTheNewestHundredSteps) {
  DocumentEditor editor(testing::open_fixture());
  int runs = 0;
  for (int i = 0; i < 101; ++i) ASSERT_TRUE(editor.execute(std::make_unique<ProbeCommand>(&runs)));
  // The 101 runs leave the counter at 101 but only 100 steps in the history, so the 100 undos
  // below bring it down to 1.
  EXPECT_EQ(editor.undo_count(), 100u);
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(editor.undo());
  EXPECT_EQ(runs, 1);  // the first step fell out of the history
  EXPECT_FALSE(editor.can_undo());
  EXPECT_EQ(editor.redo_count(), 100u);
  ASSERT_TRUE(editor.undo());  // nothing left: success, no change
  EXPECT_EQ(runs, 1);
}

TEST(DocumentEditor, ExecuteAfterUndoDropsRedoAndFailuresStayOutOfTheHistory) {
  DocumentEditor editor(testing::open_fixture());
  int runs = 0;
  ASSERT_TRUE(editor.redo());  // empty: success
  ASSERT_TRUE(editor.execute(std::make_unique<ProbeCommand>(&runs)));
  ASSERT_TRUE(editor.execute(std::make_unique<ProbeCommand>(&runs)));
  ASSERT_TRUE(editor.undo());
  EXPECT_TRUE(editor.can_redo());
  ASSERT_TRUE(editor.execute(std::make_unique<ProbeCommand>(&runs)));
  EXPECT_FALSE(editor.can_redo());

  // Comparing with std::unexpected checks the error itself, both its kind and its message.
  EXPECT_EQ(editor.execute(std::make_unique<ProbeCommand>(&runs, true)),
            std::unexpected(EditError::invalid_operation()));
  // The two steps are the first probe and the one executed after the undo.
  EXPECT_EQ(editor.undo_count(), 2u);

  // This probe enters the history as the third step; its undo fails, so it reaches neither stack
  // and the counts are 2 and 0.
  ASSERT_TRUE(editor.execute(std::make_unique<ProbeCommand>(&runs, false, true)));
  EXPECT_EQ(editor.undo(), std::unexpected(EditError::no_state()));
  EXPECT_EQ(editor.undo_count(), 2u);
  EXPECT_EQ(editor.redo_count(), 0u);
}

TEST(DocumentEditor, DeleteSelectionMakesOneStepForObjectsAndOneperAnnotation) {
  DocumentEditor editor(testing::open_fixture());
  ASSERT_TRUE(editor.delete_selection());  // nothing selected
  EXPECT_FALSE(editor.can_undo());

  editor.set_selected_objects({"0", "5"});
  editor.set_selected_annotations({"a1", "a2", "a3"});
  ASSERT_TRUE(editor.delete_selection());
  // Two objects share one step and three annotations take one each: 1 + 3 = 4.
  EXPECT_EQ(editor.undo_count(), 4u);
  EXPECT_TRUE(editor.selected_objects().empty());
  EXPECT_TRUE(editor.selected_annotations().empty());
  EXPECT_TRUE(internal::annotation_list(editor.document(), 0)->annots.empty());
  EXPECT_EQ(internal::page_at(editor.document(), 0)->content->layers[0].objects.size(), 1u);
  // Undo runs newest first, so the three annotations come back before the objects.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(editor.undo());
  EXPECT_EQ(internal::annotation_list(editor.document(), 0)->annots.size(), 3u);
}

TEST(DocumentEditor, SelectionCommandsCheckTheCurrentPage) {
  DocumentEditor editor(testing::open_fixture());
  editor.set_selected_annotations({"a1"});
  ASSERT_TRUE(editor.adjust_selection(1, 1, 0, 0, 0));  // only annotations: nothing
  EXPECT_FALSE(editor.can_undo());
  EXPECT_EQ(internal::annotation_list(editor.document(), 0)->annots[0].appearance->boundary,
            "0 0 10 10");

  editor.set_selected_objects({"0"});
  editor.set_current_page(3);  // accepted, and the selection is cleared
  EXPECT_EQ(editor.current_page(), 3u);
  EXPECT_TRUE(editor.selected_objects().empty());
  // Changing the page cleared the selection, so it has to be set again to reach the missing page.
  editor.set_selected_objects({"0"});
  editor.set_selected_annotations({"a1"});
  EXPECT_EQ(editor.adjust_selection(1, 1, 0, 0, 0), std::unexpected(EditError::page_not_found()));
  // The object step fails first, so the annotation loop is not reached.
  EXPECT_EQ(editor.delete_selection(), std::unexpected(EditError::page_not_found()));
  EXPECT_EQ(editor.selected_objects().size(), 1u);  // kept after a failure
  EXPECT_FALSE(editor.can_undo());
}

}  // namespace
}  // namespace ofd
