/*
 * Runs the commands mostly through DocumentEditor, so its undo and redo history is tested with
 * them, and directly where a case needs a bare command. The expected values rest on the fixture:
 * three pages, a largest identifier of 50, annotations a1 to a3 on the first page and c1 on the
 * third. State to be compared after an undo is copied beforehand, because the commands change the
 * document in place.
 */
#include "ofd/editor/annotation_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ofd/document/save_package.h"
#include "ofd/editor/document_editor.h"
#include "ofd/editor/internal/document_access.h"
#include "ofd/content_ops/page_annot_ops.h"
#include "ofd/content_ops/page_ops.h"
#include "ofd/editor/testing/editor_fixture.h"
#include "ofd/package/testing/sample_file.h"

namespace ofd {
namespace {

// The ID is deliberately not a number, so a numeric one in the list proves that the command
// replaced it. The boundary shows that the appearance came along.
Annotation new_highlight() {
  Annotation annotation;
  annotation.id = "drawn_path";
  annotation.annot_type = "Highlight";
  annotation.subtype = "Highlight";
  annotation.appearance.emplace();
  annotation.appearance->boundary = "1 1 4 4";
  return annotation;
}

// Keeps list order, so comparing the result checks position and count as well as the names.
std::vector<std::string> ids_of(const PageAnnot& list) {
  std::vector<std::string> ids;
  for (const Annotation& annotation : list.annots) ids.push_back(annotation.id);
  return ids;
}

TEST(AddAnnotationCommand, AddsUnderADocumentUniqueIdAndUndoRemovesIt) {
  DocumentEditor editor(testing::open_fixture());
  ASSERT_TRUE(editor.add_annotation(2, new_highlight()));
  EXPECT_EQ(editor.last_command()->description(), "添加批注: Highlight");
  // The last page already holds c1, so the new annotation must come second and no files need
  // creating.
  const PageAnnot& list = *internal::annotation_list(editor.document(), 2);
  ASSERT_EQ(list.annots.size(), 2u);
  EXPECT_EQ(list.annots[1].id, "51");  // the fixture's MaxUnitID is 50
  EXPECT_EQ(list.annots[1].appearance->boundary, "1 1 4 4");
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(ids_of(*internal::annotation_list(editor.document(), 2)), (std::vector<std::string>{"c1"}));
}

// Every identifier written is a number unique in the document: the objects
// that draw the annotation lose the names a builder gave them.
TEST(AddAnnotationCommand, AppearanceObjectsTakeDocumentUniqueIds) {
  DocumentEditor editor(testing::open_fixture());
  Annotation annotation = new_highlight();
  // The text object stays absent, to show that the numbering leaves no gap for it.
  annotation.appearance->path_object.emplace();
  annotation.appearance->path_object->id = "path_057923db_path";
  annotation.appearance->image_object.emplace();
  annotation.appearance->image_object->id = "img";
  // A group with an object inside reaches the recursive part of the numbering, which a flat list
  // would not.
  CompositeObject group;
  group.id = "group";
  PathObject inner;
  inner.id = "inner";
  group.objects.emplace_back(std::move(inner));
  annotation.appearance->more_objects.emplace_back(std::move(group));

  ASSERT_TRUE(editor.add_annotation(2, annotation));
  const Annotation& added = internal::annotation_list(editor.document(), 2)->annots.back();
  EXPECT_EQ(added.id, "51");
  EXPECT_EQ(added.appearance->path_object->id, "52");
  EXPECT_EQ(added.appearance->image_object->id, "53");
  const auto& more = added.appearance->more_objects;
  ASSERT_EQ(more.size(), 1u);
  EXPECT_EQ(more[0].id(), "54");
  EXPECT_EQ(more[0].get_if<CompositeObject>()->objects[0].id(), "55");
  // Five identifiers were handed out, 51 to 55: one for the annotation and four for its objects. A
  // higher value would mean that some were wasted.
  EXPECT_EQ(editor.document().document.common_data.max_unit_id, 55u);
}

// Both annotations start with the same name and are added at once; the IDs differ because they
// come from the document's counter and not from a clock.
TEST(AddAnnotationCommand, TwoAddsWithinOneMillisecondGetDifferentIds) {
  OfdDocument document = testing::open_fixture();
  AddAnnotationCommand first(0, new_highlight());
  AddAnnotationCommand second(0, new_highlight());
  ASSERT_TRUE(first.execute(document));
  ASSERT_TRUE(second.execute(document));
  EXPECT_NE(*first.generated_id(), *second.generated_id());
}

// What the annotation side of a document looks like, to compare before and
// after an undo.
std::vector<std::string> annotation_state(OfdDocument& document) {
  // An absent list ("none") and an empty one ("list:0") are told apart, since undo must take a
  // created list away and not merely empty it.
  std::vector<std::string> state;
  for (std::size_t p = 0; p < internal::page_count(document); ++p) {
    const PageAnnot* list = internal::annotation_list(document, p);
    state.push_back(list ? "list:" + std::to_string(list->annots.size()) : "none");
  }
  return state;
}

TEST(AddAnnotationCommand, PageWithoutListGetsOneAndUndoTakesItAway) {
  DocumentEditor editor(testing::open_fixture());
  // Pages added after opening may have no annotation list yet.
  ASSERT_TRUE(editor.add_page(*internal::page_at(editor.document(), 1)));
  // Two pages are added, giving positions 3 and 4, so that adding to the last one also has to fill
  // the gap before it.
  ASSERT_TRUE(editor.add_page(*internal::page_at(editor.document(), 1)));
  const std::vector<std::string> before = annotation_state(editor.document());
  // A copy, not a reference: it is compared after the add and its undo have both changed the
  // document.
  const auto index_before = editor.document().document.annotations;

  ASSERT_TRUE(editor.add_annotation(4, new_highlight()));
  ASSERT_NE(internal::annotation_list(editor.document(), 4), nullptr);
  EXPECT_EQ(internal::annotation_list(editor.document(), 4)->annots.size(), 1u);
  for (std::size_t p = 0; p < 4; ++p) EXPECT_NE(internal::annotation_list(editor.document(), p), nullptr);

  // Every list that has a file has its own file name.
  std::set<std::string> names;
  for (const PageAnnotRef& ref : editor.document().document.annot_refs->first.pages) {
    // A list without a file has an empty location, and such entries may repeat. That is why five
    // pages give only four names below.
    if (!ref.file_loc.empty()) {
      // insert reports false for a name already in the set, and the message then shows which one
      // was repeated.
      EXPECT_TRUE(names.insert(ref.file_loc).second) << ref.file_loc;
    }
  }
  EXPECT_EQ(names.size(), 4u);  // two read, two added

  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(annotation_state(editor.document()), before);
  // The index location must come back too, not only the lists.
  EXPECT_EQ(editor.document().document.annotations, index_before);
  // Undo dropped the record of the created files, so redo has to create them a second time.
  ASSERT_TRUE(editor.redo());
  EXPECT_EQ(internal::annotation_list(editor.document(), 4)->annots.size(), 1u);
}

TEST(AddAnnotationCommand, DocumentWithoutAnnotationsGetsItsFirstFile) {
  DocumentEditor editor(testing::open_fixture({.annotations = false}));
  // Copies the whole document record, so the comparison after undo also catches changes outside
  // the annotations.
  const auto before = editor.document().document;
  ASSERT_TRUE(editor.add_annotation(1, new_highlight()));
  ASSERT_NE(internal::annotation_list(editor.document(), 1), nullptr);
  EXPECT_EQ(internal::annotation_list(editor.document(), 1)->annots.size(), 1u);
  ASSERT_TRUE(editor.undo());
  // MaxUnitID stays raised: the identifier is not handed out again.
  auto expected = before;
  // The single difference allowed: the counter went from 50 to 51.
  expected.common_data.max_unit_id = 51;
  EXPECT_TRUE(editor.document().document == expected);
  ASSERT_TRUE(editor.redo());

  // The save names the new file and writes an index for it.
  const auto path = std::filesystem::path(::testing::TempDir()) / "first_annotation.ofd";
  // Going through a real file shows that the new list can be found again by a reader that knows
  // nothing of this session.
  ASSERT_TRUE(save_package(editor.document(), path));
  auto reopened = open_package(testing::read_file_bytes(path));
  // Removed before the checks, so a failed one does not leave the file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(reopened) << reopened.error().display();
  // An assertion that stops the test, because the next line reads through the pointer.
  ASSERT_NE(reopened->page_annotations(1), nullptr);
  EXPECT_EQ(reopened->page_annotations(1)->annots.size(), 1u);
}

// A refused add must change nothing: the lists stay as they were and the history gets no entry to
// undo.
TEST(AddAnnotationCommand, RefusesPositionsThatAreNoPage) {
  struct Case {
    const char* name;
    testing::FixtureOptions options;
    std::size_t page;
  };
  // With three pages, index 3 is the first invalid position and so tests the boundary of the
  // comparison.
  for (const Case& c : std::vector<Case>{{"past the last page", {}, 3},
                                         {"far past", {}, 1000000},
                                         {"no annotation index", {.annotations = false}, 5}}) {
    SCOPED_TRACE(c.name);
    DocumentEditor editor(testing::open_fixture(c.options));
    const std::vector<std::string> before = annotation_state(editor.document());
    EXPECT_EQ(editor.add_annotation(c.page, new_highlight()),
              std::unexpected(EditError::page_not_found()));
    EXPECT_EQ(annotation_state(editor.document()), before);
    EXPECT_FALSE(editor.can_undo());
  }
}

TEST(DeleteAnnotationCommand, UndoAppendsAndAMissingIdLeavesTheHistory) {
  DocumentEditor editor(testing::open_fixture());
  ASSERT_TRUE(editor.delete_annotation(0, "a1"));
  EXPECT_EQ(editor.last_command()->description(), "删除批注: a1");
  EXPECT_EQ(ids_of(*internal::annotation_list(editor.document(), 0)),
            (std::vector<std::string>{"a2", "a3"}));
  ASSERT_TRUE(editor.undo());
  // a1 was first and is now last, because undo appends.
  EXPECT_EQ(ids_of(*internal::annotation_list(editor.document(), 0)),
            (std::vector<std::string>{"a2", "a3", "a1"}));

  // Deleting an unknown ID succeeds and is recorded like a real deletion, on top of an empty
  // history.
  ASSERT_TRUE(editor.delete_annotation(0, "nope"));
  EXPECT_EQ(editor.undo_count(), 1u);
  // Nothing was removed, so undo has nothing to put back and fails. The two counts after it show
  // that the editor then drops the command: it can be neither undone again nor redone.
  EXPECT_EQ(editor.undo(), std::unexpected(EditError::no_state()));
  EXPECT_EQ(editor.undo_count(), 0u);
  EXPECT_EQ(editor.redo_count(), 0u);

  // A position that is no page is an error, unlike an unknown ID.
  EXPECT_EQ(editor.delete_annotation(9, "a1"), std::unexpected(EditError::page_not_found()));
}

TEST(UpdateAnnotationCommand, KeepsPlaceAndUndoRestoresRemarkAndDate) {
  DocumentEditor editor(testing::open_fixture());
  // Copied because the update changes the list in place; a reference would end up being compared
  // with itself.
  const PageAnnot before = *internal::annotation_list(editor.document(), 0);
  ASSERT_TRUE(editor.update_annotation(0, "a2", {{"remark", "changed"}}));
  EXPECT_EQ(editor.last_command()->description(), "更新批注 a2");
  const PageAnnot& list = *internal::annotation_list(editor.document(), 0);
  // The order is unchanged: an update replaces the annotation where it stands, while undoing a
  // deletion moves it.
  EXPECT_EQ(ids_of(list), (std::vector<std::string>{"a1", "a2", "a3"}));
  EXPECT_EQ(list.annots[1].remark, "changed");
  ASSERT_TRUE(list.annots[1].last_mod_date);
  EXPECT_EQ(list.annots[1].last_mod_date->size(), 19u);  // 2024-05-01 14:03:09
  ASSERT_TRUE(editor.undo());
  // Comparing the whole list covers the remark and the date together, and shows that the
  // neighbours were left alone.
  EXPECT_TRUE(*internal::annotation_list(editor.document(), 0) == before);
}

TEST(UpdateAnnotationCommand, MapWithoutRemarkOnlyStampsAndEmptyMapChangesNothing) {
  DocumentEditor editor(testing::open_fixture());
  const PageAnnot before = *internal::annotation_list(editor.document(), 0);
  // An empty map still adds a history entry, yet not even the modification date changes.
  ASSERT_TRUE(editor.update_annotation(0, "a1", {}));
  EXPECT_EQ(editor.undo_count(), 1u);
  EXPECT_TRUE(*internal::annotation_list(editor.document(), 0) == before);

  // A key other than "remark" leaves the remark at "ra1" but still counts as a change, so the date
  // is set.
  ASSERT_TRUE(editor.update_annotation(0, "a1", {{"colour", "red"}}));
  const Annotation& a1 = internal::annotation_list(editor.document(), 0)->annots[0];
  EXPECT_EQ(a1.remark, "ra1");
  EXPECT_TRUE(a1.last_mod_date);

  // An unknown ID on an existing page and a missing page give different errors, the first even
  // when the map is empty.
  EXPECT_EQ(editor.update_annotation(0, "nope", {}), std::unexpected(EditError::object_not_found()));
  EXPECT_EQ(editor.update_annotation(1, "a1", {}), std::unexpected(EditError::object_not_found()));
  EXPECT_EQ(editor.update_annotation(3, "a1", {}), std::unexpected(EditError::page_not_found()));

  // Built by hand to skip the editor, which reports an unknown ID itself; only so does the
  // command's own error for an ID with no match appear.
  UpdateAnnotationCommand orphan(0, testing::annotation_with_id("gone"), testing::annotation_with_id("gone"));
  EXPECT_EQ(orphan.execute(editor.document()), std::unexpected(EditError::invalid_operation()));
}

}  // namespace
}  // namespace ofd
