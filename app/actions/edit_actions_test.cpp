/*
 * Runs the edit actions against an application state built for each test and checks what they
 * leave behind. Most tests open a sample package through the fixture, perform edits, then compare
 * three views that must agree: the result returned, the rendered page list with its counters, and
 * the document held by the editor. Undo and redo depend on the exact order of the edits before
 * them, so the sequences in a test cannot be reordered freely. The save tests go through a
 * temporary folder and read the written package back. The first test and the selection table run
 * with no document open.
 */
#include "app/actions/edit_actions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/actions/document_actions.h"
#include "app/actions/internal/engine.h"
#include "app/actions/selection_actions.h"
#include "ofd/content_ops/page_ops.h"
#include "ofd/document/open_package.h"
#include "ofd/package/testing/sample_file.h"
#include "platform/testing/scoped_env.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::StartsWith;

// Member order matters: `dir_` is declared first because the initializer of `env_` uses it, and
// `state_` comes last so that it is created with XDG_STATE_HOME already pointing into the
// temporary folder.
class EditActionsTest : public testing::Test {
 protected:
  // The process id in the folder name keeps test processes that run at the same time apart. Tests
  // within one process reuse the name, which works because the destructor removes the folder after
  // each of them.
  EditActionsTest()
      : dir_(fs::temp_directory_path() / ("app-edit-" + std::to_string(::getpid()))),
        env_("XDG_STATE_HOME", (dir_ / "state").string()) {
    fs::create_directories(dir_);
  }
  // The body runs before the members are destroyed, so `state_` still exists while the folder is
  // being removed.
  ~EditActionsTest() override { fs::remove_all(dir_); }

  // Loads the sample and draws every page, as showing them all would.
  void load(const std::string& sample) {
    // A failing ASSERT returns from this helper only: the calling test is marked as failed but
    // carries on with its next line.
    auto loaded = load_document(state_, std::nullopt, ofd::testing::read_sample(sample));
    ASSERT_TRUE(loaded.has_value()) << loaded.error();
    // Collects the indices 0 to n-1, so {0, 1, 2} for three pages. Tests that read `content`
    // directly rely on the pages having been drawn here.
    std::vector<std::size_t> all(doc().pages.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    draw_pages(state_, all);
  }
  // Returns a copy, so a `DocState` kept by a test is a snapshot that later actions do not change;
  // call it again to see their effect.
  DocState doc() const { return state_.doc_state.peek(); }
  UiState ui() const { return state_.ui_state.peek(); }
  // Needs an open document, since the editor pointer is followed unchecked. The reference points
  // into the editor that `state_` holds, so ask for it again after another `load_document`.
  const ofd::OfdDocument& document() const {
    return internal::editor_document(*doc().editor->editor);
  }
  // Puts an entry into each of the three lists that `selection_empty` looks at. The ids need not
  // belong to anything in the document, because selecting only records them.
  void select_something() {
    select_object(state_, "1", false);
    select_annotation(state_, "2", false);
    state_.selection_state.update([](SelectionState& s) { s.items.push_back(SelectionItem{}); });
  }
  bool selection_empty() const {
    return ui().selected_object_ids.empty() && ui().selected_annotation_ids.empty() &&
           state_.selection_state.peek().items.empty();
  }

  // The boundary reads x, y, width, height, while the path data is relative to its corner: "10 10
  // 20 20" with corners from 0 to 20 covers 10 to 30 on the page. Other tests compare against
  // exactly this box.
  static ofd::ContentObject square(std::string id) {
    ofd::PathObject path;
    path.id = std::move(id);
    path.boundary = "10 10 20 20";
    path.abbreviated_data = "M 0 0 L 20 0 L 20 20 L 0 20 C";
    path.stroke = true;
    path.line_width = 0.5;
    return ofd::ContentObject(std::move(path));
  }

  fs::path dir_;
  platform::testing::ScopedEnv env_;
  AppState state_ = AppState::create_standalone();
};

// Without a document every action that needs one fails with its text (or
// changes nothing) and says why in the window: the "no_document" notice.
TEST_F(EditActionsTest, WithoutADocumentActionsFailAndSayWhy) {
  const std::string kNo = "No editor available";
  // Generic because the actions return two result types, `ActionResult` and `SaveResult`. An
  // unexpected success becomes "succeeded", which differs from `kNo` and so fails the comparison
  // below.
  auto failed = [](auto result) { return result.has_value() ? std::string("succeeded") : result.error(); };
  const struct {
    const char* name;
    std::function<std::string()> run;  // the failure text; "" for an action without one
  } cases[] = {
      {"update_annotation", [&] { return failed(update_annotation(state_, "1", {{"remark", "x"}})); }},
      {"add_object", [&] { return failed(add_object(state_, square("a"))); }},
      {"update_object_transform", [&] { return failed(update_object_transform(state_, 1, 1, 0, 0, 0)); }},
      {"undo", [&] { return failed(undo(state_)); }},
      {"redo", [&] { return failed(redo(state_)); }},
      {"add_annotation", [&] { return failed(add_annotation(state_, ofd::Annotation{})); }},
      {"save_document", [&] { return failed(save_document(state_, (dir_ / "x.ofd").string())); }},
      {"go_to_page", [&] { return failed(go_to_page(state_, 0)); }},
      {"delete_selected_objects", [&] { delete_selected_objects(state_); return std::string(); }},
      {"add_page", [&] { add_page(state_); return std::string(); }},
      {"delete_page", [&] { return delete_page(state_, 0) ? std::string("deleted") : std::string(); }},
  };
  // Taken once before the loop, so a change made by one case also shows up in the cases after it.
  const std::string stamp = doc().doc_mod_stamp;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this reset the notice left by the first case would satisfy the check for the later
    // ones.
    state_.ui_state.update([](UiState& s) { s.notice.reset(); });
    testing::internal::CaptureStderr();
    const std::string text = c.run();
    const std::string printed = testing::internal::GetCapturedStderr();
    // Empty text comes from the actions that have no error to return. A `delete_page` that did
    // remove something yields "deleted" and fails here.
    if (!text.empty()) {
      EXPECT_EQ(text, kNo);
    }
    EXPECT_EQ(ui().notice, (Notice{"no_document", ""}));
    EXPECT_EQ(doc().doc_mod_stamp, stamp);
    EXPECT_FALSE(doc().modified);
    EXPECT_EQ(doc().page_count, 0u);
    if (std::string_view(c.name) == "save_document") {
      EXPECT_THAT(printed, HasSubstr("Failed to save document: No editor available"));
    }
  }
  EXPECT_FALSE(fs::exists(dir_ / "x.ofd"));
  EXPECT_FALSE(can_undo(state_));
  EXPECT_FALSE(can_redo(state_));
}

TEST_F(EditActionsTest, AddObjectUndoRedoSaveRoundTrip) {
  load("ofdrw-conv-helloworld.ofd");
  std::string stamp = doc().doc_mod_stamp;
  ASSERT_TRUE(add_object(state_, square("new")).has_value());
  EXPECT_NE(doc().doc_mod_stamp, stamp);
  EXPECT_TRUE(doc().modified);
  EXPECT_TRUE(can_undo(state_));
  // Counted with the new square included, so undo must give one less and the saved file must hold
  // this number again.
  std::size_t objects = ofd::page_objects(*document().page(0)).size();

  ASSERT_TRUE(undo(state_).has_value());
  // The flags are can-undo, then can-redo. The square was the only edit, so undoing it leaves
  // nothing to undo and one step to redo.
  EXPECT_EQ(state_.history_state.peek(), (HistoryState{false, true}));
  EXPECT_EQ(ofd::page_objects(*document().page(0)).size(), objects - 1);
  ASSERT_TRUE(redo(state_).has_value());
  EXPECT_EQ(state_.history_state.peek(), (HistoryState{true, false}));

  // Nothing left to redo still counts as a step.
  stamp = doc().doc_mod_stamp;
  ASSERT_TRUE(redo(state_).has_value());
  EXPECT_NE(doc().doc_mod_stamp, stamp);

  // A name that is not UTF-8: the bytes reach the file system unchanged.
  std::string path = (dir_ / "caf\xE9 saved.ofd").string();
  ASSERT_TRUE(save_document(state_, path).has_value());
  EXPECT_FALSE(doc().modified);  // nothing left unsaved
  ASSERT_TRUE(fs::exists(fs::path(path)));
  // Opens the written bytes with the package reader alone, so this check does not depend on the
  // application state that saved them.
  auto reopened = ofd::open_package(ofd::testing::read_file_bytes(path));
  ASSERT_TRUE(reopened.has_value()) << reopened.error().display();
  ASSERT_EQ(reopened->page_count(), 1u);
  EXPECT_EQ(ofd::page_objects(*reopened->page(0)).size(), objects);
  // Loading with a path this time lets the last check confirm that the non-UTF-8 name is stored
  // byte for byte.
  auto again = load_document(state_, path, ofd::testing::read_file_bytes(path));
  ASSERT_TRUE(again.has_value()) << again.error();
  EXPECT_EQ(doc().file_path, path);
}

TEST_F(EditActionsTest, EditedSamplesStayReadableAfterSave) {
  // Template pages, annotations and embedded fonts, seals and images.
  for (const char* sample : {"ofdrw-conv-999.ofd", "ofdrw-conv-ano.ofd",
                             "c5-6.2.001-normal-structure.ofd", "libofd-sample1-12pages.ofd"}) {
    SCOPED_TRACE(sample);
    load(sample);
    std::size_t pages = doc().page_count;
    // The editor's current page follows, so the square added next lands on the last page rather
    // than the first.
    ASSERT_TRUE(go_to_page(state_, pages - 1).has_value());
    ASSERT_TRUE(add_object(state_, square("x")).has_value());
    add_page(state_);
    // The first undo takes back the blank page and the second the square; the single redo then
    // restores only the square. A document of n pages goes to n+1 and back to n, which is the
    // count expected after reloading.
    ASSERT_TRUE(undo(state_).has_value());
    ASSERT_TRUE(undo(state_).has_value());
    ASSERT_TRUE(redo(state_).has_value());
    std::string path = (dir_ / "edited.ofd").string();
    ASSERT_TRUE(save_document(state_, path).has_value());
    auto again = load_document(state_, path, ofd::testing::read_file_bytes(path));
    ASSERT_TRUE(again.has_value()) << again.error();
    EXPECT_EQ(doc().page_count, pages);
    const ofd::Page* last = document().page(pages - 1);
    ASSERT_NE(last, nullptr);
    bool found = false;
    for (const ofd::ContentObject* o : ofd::page_objects(*last)) {
      // Looks for the square by its box instead of its id. An object without a readable box counts
      // as a default `Boundary`, which does not match.
      found = found || o->box().value_or(ofd::Boundary{}) == ofd::Boundary{10, 10, 20, 20};
    }
    EXPECT_TRUE(found) << "the added square is on the last page";
  }
}

// A failed save is printed and put up as a notice; the edit stays unsaved.
// The next action that succeeds takes the notice down.
TEST_F(EditActionsTest, SaveFailureIsReturnedPrintedAndNoticedUntilTheNextSuccess) {
  load("ofdrw-conv-helloworld.ofd");
  ASSERT_TRUE(add_object(state_, square("new")).has_value());
  testing::internal::CaptureStderr();
  // Neither "missing" nor "folder" was created, so the file cannot be opened for writing.
  auto saved = save_document(state_, (dir_ / "missing" / "folder" / "x.ofd").string());
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_FALSE(saved.has_value());
  EXPECT_FALSE(saved.error().empty());
  EXPECT_THAT(err, HasSubstr("Failed to save document: " + saved.error()));
  // The returned error, the printed line and the notice must all carry the same text.
  EXPECT_EQ(state_.ui_state.peek().notice, (Notice{"save_failed", saved.error()}));
  EXPECT_TRUE(doc().modified);

  // The failed save left the history alone, so the added square can still be undone, and that
  // success clears the notice.
  ASSERT_TRUE(undo(state_).has_value());
  EXPECT_FALSE(state_.ui_state.peek().notice.has_value());
}

TEST_F(EditActionsTest, AddPageRendersItAtOnceAndUndoRedoRebuildThePageList) {
  load("ofdrw-crypto-hello.ofd");  // two pages
  // Fixes the title that goes into the id of an added page, which makes "OFD_Report_PAGE_2" below
  // predictable.
  state_.doc_state.update([](DocState& d) { d.summary.title = "Report"; });
  select_something();

  add_page(state_);
  DocState d = doc();
  ASSERT_EQ(d.pages.size(), 3u);
  EXPECT_EQ(d.page_count, 3u);
  // The rendered list has ids of its own, numbered from 1, while the document's page id ends in
  // the zero-based index: the third page is "page_3" here and ends in PAGE_2 there.
  EXPECT_EQ(d.pages[2].id, "page_3");
  EXPECT_EQ(d.pages[2].index, 2u);
  EXPECT_EQ(d.pages[2].width, 210);
  EXPECT_EQ(d.pages[2].height, 297);
  ASSERT_TRUE(d.pages[2].content.has_value());
  EXPECT_THAT(*d.pages[2].content, HasSubstr("<svg"));
  EXPECT_TRUE(d.modified);
  EXPECT_EQ(document().page(2)->id, "OFD_Report_PAGE_2");

  // Shows the added page, so that undoing it removes the current page and forces the index from 2
  // down to 1.
  ASSERT_TRUE(go_to_page(state_, 2).has_value());
  const DocState with_three = doc();
  // Undo and redo move whole pages: the pages that stay keep their drawing,
  // nothing is drawn again, and the page that comes back waits to be shown.
  testing::internal::CaptureStdout();
  // Standard output is captured across both the undo and the redo, and released before
  // `draw_pages` below, whose own drawing is therefore not counted.
  ASSERT_TRUE(undo(state_).has_value());
  d = doc();
  EXPECT_EQ(d.pages.size(), 2u);
  EXPECT_EQ(d.page_count, 2u);
  EXPECT_EQ(d.current_page, 1u);  // the page it showed is gone

  ASSERT_TRUE(redo(state_).has_value());
  EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::Not(HasSubstr("Rendering page")));
  d = doc();
  ASSERT_EQ(d.pages.size(), 3u);
  EXPECT_EQ(d.page_count, 3u);
  EXPECT_EQ(d.pages[0], with_three.pages[0]);
  EXPECT_EQ(d.pages[1], with_three.pages[1]);
  EXPECT_FALSE(d.pages[2].content.has_value());
  EXPECT_EQ(d.pages[2].index, 2u);
  // Only the page that came back needs drawing; the other two kept their content.
  draw_pages(state_, {2});
  ASSERT_TRUE(doc().pages[2].content.has_value());
}

TEST_F(EditActionsTest, AddedPagesGetUniqueIds) {
  load("ofdrw-crypto-hello.ofd");
  add_page(state_);                       // OFD_<title>_PAGE_2
  ASSERT_TRUE(delete_page(state_, 0));    // two pages again
  add_page(state_);                       // would be PAGE_2 again
  std::set<std::string> ids;
  // A set drops duplicates, so its size equals the page count only if every id is different. Three
  // pages are expected here; a repeated PAGE_2 would leave two ids.
  for (const ofd::Page& p : document().pages()) ids.insert(p.id);
  EXPECT_EQ(ids.size(), document().page_count());
  EXPECT_EQ(doc().pages.size(), document().page_count());
}

TEST_F(EditActionsTest, DeletePageKeepsTheListInStepWithTheDocument) {
  load("ofdrw-layout-1-1.ofd");  // three pages
  ASSERT_TRUE(go_to_page(state_, 2).has_value());
  select_something();

  // With three pages the valid indices are 0 to 2, so 3 is the first one out of range.
  EXPECT_FALSE(delete_page(state_, 3).has_value());  // past the end
  EXPECT_EQ(doc().pages.size(), 3u);
  EXPECT_FALSE(selection_empty());

  // Copied before the deletion, because the page then moves from index 2 to index 1 and is
  // recognised by its drawing.
  std::string third_svg = *doc().pages[2].content;
  auto removed = delete_page(state_, 1);
  ASSERT_TRUE(removed.has_value());
  // Both the removed page and its successor answer to "page2": the first still has its old id, the
  // second receives it through renumbering.
  EXPECT_EQ(removed->id, "page2");
  DocState d = doc();
  ASSERT_EQ(d.pages.size(), 2u);
  EXPECT_EQ(d.page_count, 2u);
  EXPECT_EQ(document().page_count(), 2u);
  // The page that followed moved up and carries its new number.
  EXPECT_EQ(d.pages[1].id, "page2");
  EXPECT_EQ(d.pages[1].index, 1u);
  EXPECT_EQ(d.pages[1].content, third_svg);
  // The page shown was the last one, at index 2; with two pages left the index drops to 1 and
  // still means the same page.
  EXPECT_EQ(d.current_page, 1u);
  EXPECT_TRUE(d.modified);
  EXPECT_TRUE(selection_empty());

  // The editor's current page followed: an object lands on the page shown.
  std::size_t before = ofd::page_objects(*document().page(1)).size();
  ASSERT_TRUE(add_object(state_, square("n")).has_value());
  EXPECT_EQ(ofd::page_objects(*document().page(1)).size(), before + 1);

  // A page the editor does not have is refused, and the list keeps it.
  state_.doc_state.update([](DocState& d) {
    // The extra entry makes index 2 valid for the list but not for the editor, which has two
    // pages. The request thus passes the list's range and is refused by the editor.
    RenderedPage ghost;
    ghost.id = "page3";
    ghost.index = 2;
    d.pages.push_back(ghost);
  });
  std::string stamp = doc().doc_mod_stamp;
  EXPECT_FALSE(delete_page(state_, 2).has_value());
  EXPECT_EQ(doc().pages.size(), 3u);
  EXPECT_EQ(doc().doc_mod_stamp, stamp);
  // Takes the extra entry out again so that the undo steps start from a list that matches the
  // document.
  state_.doc_state.update([](DocState& d) { d.pages.pop_back(); });

  // Undo brings the page back into the list.
  ASSERT_TRUE(undo(state_).has_value());  // the object
  // Steps are undone newest first: the object was added after the page was deleted, so it takes
  // two undos to reach the page.
  ASSERT_TRUE(undo(state_).has_value());  // the page
  EXPECT_EQ(doc().pages.size(), 3u);
  EXPECT_EQ(doc().page_count, 3u);
}

TEST_F(EditActionsTest, GoToPageIgnoresAnIndexOutOfRange) {
  load("ofdrw-layout-1-1.ofd");
  ASSERT_TRUE(go_to_page(state_, 1).has_value());
  select_something();
  // An index out of range counts as success; what shows that it was ignored is the unchanged page
  // and the selection that is still there.
  ASSERT_TRUE(go_to_page(state_, 7).has_value());
  EXPECT_EQ(doc().current_page, 1u);
  EXPECT_FALSE(selection_empty());
  // Still on page 1 in the editor: a new object goes there.
  std::size_t before = ofd::page_objects(*document().page(1)).size();
  ASSERT_TRUE(add_object(state_, square("n")).has_value());
  EXPECT_EQ(ofd::page_objects(*document().page(1)).size(), before + 1);

  ASSERT_TRUE(go_to_page(state_, 0).has_value());
  EXPECT_EQ(doc().current_page, 0u);
  EXPECT_TRUE(selection_empty());
}

TEST_F(EditActionsTest, AnnotationsAddUpdateAndFail) {
  load("ofdrw-conv-helloworld.ofd");
  ofd::Annotation a;
  a.annot_type = "Path";
  a.subtype = "Pen";
  ofd::Appearance appearance;
  appearance.boundary = "10 10 30 30";
  a.appearance = appearance;
  ASSERT_TRUE(add_annotation(state_, a).has_value());
  const ofd::PageAnnot* list = document().page_annotations(0);
  ASSERT_NE(list, nullptr);
  ASSERT_FALSE(list->annots.empty());
  // The annotation was added without an id, so the one to update is read from the document. It is
  // copied into a string and does not depend on `list` staying valid through the update.
  std::string id = list->annots.back().id;

  ASSERT_TRUE(update_annotation(state_, id, {{"remark", "checked"}}).has_value());
  EXPECT_EQ(document().page_annotations(0)->annots.back().remark, "checked");

  // Only the prefix is compared, since the rest of the message is the editor's own text.
  auto missing = update_annotation(state_, "no-such-id", {{"remark", "x"}});
  ASSERT_FALSE(missing.has_value());
  EXPECT_THAT(missing.error(), StartsWith("修改批注失败: "));
}

// An edit the editor refuses says why in the window: printed, and put up as
// the notice until the next action that succeeds.
TEST_F(EditActionsTest, RefusedEditsArePrintedAndNoticed) {
  load("ofdrw-conv-helloworld.ofd");
  // An undo whose object went behind the editor's back leaves the history.
  auto undo_of_vanished = [this] {
    // "not added" matches none of the expected prefixes, so a failed setup step cannot pass for
    // the refusal being tested.
    if (!add_object(state_, square("gone")).has_value()) return ActionResult(std::unexpected("not added"));
    ofd::Page& page = *internal::editor_document(*doc().editor->editor).page(0);
    // Removes the square directly from the first layer, where it is the last object. The history
    // still records the addition, so the undo that follows has nothing to take away and is
    // refused.
    page.content->layers[0].objects.pop_back();
    return undo(state_);
  };
  const struct {
    const char* name;
    std::function<ActionResult()> edit;
    const char* text;
  } cases[] = {
      {"remark of a missing annotation",
       [this] { return update_annotation(state_, "no-such-id", {{"remark", "x"}}); },
       "修改批注失败: "},
      {"undo of a vanished object", undo_of_vanished, "Invalid operation"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    ActionResult done = c.edit();
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(done.has_value());
    EXPECT_THAT(done.error(), StartsWith(c.text));
    EXPECT_THAT(printed, HasSubstr("Edit failed: " + done.error() + "\n"));
    EXPECT_EQ(ui().notice, (Notice{"edit_failed", done.error()}));
    // A refused undo may still change the history, so the stored flag must match what the editor
    // reports afterwards.
    EXPECT_EQ(state_.history_state.peek().can_undo, can_undo(state_));
    // Shows that the notice goes away with the next success, and leaves the next case starting
    // without one.
    ASSERT_TRUE(add_object(state_, square("next")).has_value());
    EXPECT_FALSE(ui().notice.has_value());
  }
}

TEST_F(EditActionsTest, DeleteSelectionAndTransform) {
  load("ofdrw-conv-helloworld.ofd");
  ASSERT_TRUE(add_object(state_, square("s")).has_value());
  const auto objects = ofd::page_objects(*document().page(0));
  // Reads the id from the last object on the page, where the new square was placed, instead of
  // assuming that "s" was kept.
  std::string id = ofd::object_id(*objects.back());
  select_object(state_, id, false);
  // Moves by 5 in both directions with no change of size: 10 + 5 gives 15 for x and y, and the
  // sides stay at 20.
  ASSERT_TRUE(update_object_transform(state_, 5, 5, 0, 0, 0).has_value());
  EXPECT_EQ(*ofd::page_objects(*document().page(0)).back()->box(),
            (ofd::Boundary{15, 15, 20, 20}));

  std::string stamp = doc().doc_mod_stamp;
  delete_selected_objects(state_);
  EXPECT_NE(doc().doc_mod_stamp, stamp);
  // `objects` was listed before the move, which changes no count, so one less than its size means
  // that only the square was deleted.
  EXPECT_EQ(ofd::page_objects(*document().page(0)).size(), objects.size() - 1);
  EXPECT_TRUE(ui().selected_object_ids.empty());
}

TEST_F(EditActionsTest, SelectionListsFollowTheTable) {
  struct Case {
    std::vector<std::string> start;
    std::string id;
    bool additive;
    std::vector<std::string> expected;
  };
  // An additive selection toggles: "a" is removed from {a, b} but appended to {b}, giving {b, a}
  // in that order. A plain selection replaces the whole list, whatever it held.
  const Case cases[] = {
      {{"a", "b"}, "a", true, {"b"}},
      {{"b"}, "a", true, {"b", "a"}},
      {{"b", "c"}, "a", false, {"a"}},
      {{}, "a", true, {"a"}},
  };
  for (const Case& c : cases) {
    // Both lists start out the same so that one expected value serves objects and annotations. No
    // document is loaded, as selecting works on the interface state alone.
    state_.ui_state.update([&](UiState& s) {
      s.selected_object_ids = c.start;
      s.selected_annotation_ids = c.start;
    });
    select_object(state_, c.id, c.additive);
    select_annotation(state_, c.id, c.additive);
    EXPECT_EQ(ui().selected_object_ids, c.expected);
    EXPECT_EQ(ui().selected_annotation_ids, c.expected);
  }
  clear_selection(state_);
  EXPECT_TRUE(ui().selected_object_ids.empty());
  EXPECT_TRUE(ui().selected_annotation_ids.empty());
}

}  // namespace
}  // namespace app
