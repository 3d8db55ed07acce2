/*
 * Runs the page commands on the three-page fixture, through DocumentEditor for whole undo and redo
 * rounds and directly on a document for the error results. Pages are compared as short strings
 * made from their content and annotation IDs, so a page that moved without its annotations, or
 * came back in the wrong place, shows up as a changed list. After an undo of a deletion the
 * document model is also compared with a freshly opened fixture.
 */
#include "ofd/editor/page_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ofd/editor/document_editor.h"
#include "ofd/editor/internal/document_access.h"
#include "ofd/editor/testing/editor_fixture.h"

namespace ofd {
namespace {

// The text of each page's first object and the IDs of its annotations, so a
// page can be followed through deletions.
std::vector<std::string> page_summary(OfdDocument& document) {
  // Needs at least one layer and one object on each page. Page 0 gives "0:a1,a2,a3,", while page
  // 1, which has no annotations, ends at the colon as "11:".
  std::vector<std::string> summary;
  for (std::size_t p = 0; p < internal::page_count(document); ++p) {
    const Page& page = *internal::page_at(document, p);
    std::string line = page.content->layers[0].objects[0].id() + ":";
    if (const PageAnnot* list = internal::annotation_list(document, p)) {
      for (const Annotation& annotation : list->annots) line += annotation.id + ",";
    }
    summary.push_back(line);
  }
  return summary;
}

// The fixture with every page read, as the editor's document has them once
// its pages were looked at.
OfdDocument read_fixture() {
  OfdDocument doc = testing::open_fixture();
  EXPECT_TRUE(doc.read_all_pages().has_value());
  return doc;
}

TEST(DeletePageCommand, TakesTheAnnotationsAlongAndUndoPutsBothBack) {
  DocumentEditor editor(testing::open_fixture());
  const std::vector<std::string> before = page_summary(editor.document());
  ASSERT_EQ(before, (std::vector<std::string>{"0:a1,a2,a3,", "11:", "21:c1,"}));

  ASSERT_TRUE(editor.delete_page(0));
  EXPECT_EQ(page_summary(editor.document()), (std::vector<std::string>{"11:", "21:c1,"}));
  EXPECT_EQ(editor.last_command()->description(), "删除页面 0");

  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(page_summary(editor.document()), before);
  // Page references, annotation index entries and the current page too.
  EXPECT_TRUE(editor.document().document == read_fixture().document);
  // Redo must delete the same page as before, and the undo after it restores all three pages for
  // the next deletion.
  ASSERT_TRUE(editor.redo());
  EXPECT_EQ(page_summary(editor.document()), (std::vector<std::string>{"11:", "21:c1,"}));
  ASSERT_TRUE(editor.undo());

  // A middle page without annotations: later pages keep their own.
  ASSERT_TRUE(editor.delete_page(1));
  EXPECT_EQ(page_summary(editor.document()), (std::vector<std::string>{"0:a1,a2,a3,", "21:c1,"}));
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(page_summary(editor.document()), before);
  EXPECT_TRUE(editor.document().document == read_fixture().document);
}

TEST(DeletePageCommand, Errors) {
  OfdDocument document = testing::open_fixture();
  DeletePageCommand never_run(0);
  EXPECT_EQ(never_run.undo(document), std::unexpected(EditError::no_state()));
  // The fixture's pages are 0 to 2, so 3 is the first index past the end; the failed delete must
  // leave the count at 3.
  DeletePageCommand past_end(3);
  EXPECT_EQ(past_end.execute(document), std::unexpected(EditError::page_not_found()));
  EXPECT_EQ(internal::page_count(document), 3u);
}

TEST(AddPageCommand, AppendsAndUndoRemovesIt) {
  DocumentEditor editor(testing::open_fixture());
  // A copy of page 1 whose first object is renamed "new", so that its summary differs from the
  // page it came from.
  Page blank = *internal::page_at(editor.document(), 1);
  blank.content->layers[0].objects[0] = testing::path_object("new", "0 0 1 1");
  ASSERT_TRUE(editor.add_page(blank));
  EXPECT_EQ(editor.last_command()->description(), "添加页面");
  ASSERT_EQ(internal::page_count(editor.document()), 4u);
  // Compares the object ID and the colon alone, so the check does not depend on annotations listed
  // after them.
  EXPECT_EQ(page_summary(editor.document())[3].substr(0, 4), "new:");

  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(page_summary(editor.document()),
            (std::vector<std::string>{"0:a1,a2,a3,", "11:", "21:c1,"}));
  ASSERT_TRUE(editor.redo());
  EXPECT_EQ(internal::page_count(editor.document()), 4u);
}

TEST(AddPageCommand, UndoFailsWhenItsPositionIsGone) {
  OfdDocument document = testing::open_fixture();
  AddPageCommand add(*internal::page_at(document, 1));
  EXPECT_EQ(add.undo(document), std::unexpected(EditError::no_state()));
  ASSERT_TRUE(add.execute(document));
  EXPECT_EQ(add.added_position(), 3u);
  // Detaching page 0 behind the command's back moves the added page from 3 to 2. The command
  // remembers position 3, where there is no page now, so undo must fail.
  ASSERT_TRUE(internal::detach_page(document, 0));
  EXPECT_EQ(add.undo(document), std::unexpected(EditError::invalid_operation()));
}

}  // namespace
}  // namespace ofd
