/*
 * Runs the annotation panel on a real application state with sample documents and compares the
 * rendered list with the annotations the document holds. Each test mounts the panel under a host
 * carrying the state and opens it with the toggle action, since a new state starts with it closed.
 * Changes made directly on the state are followed by a runtime flush before the DOM is read, while
 * clicks and keys sent through the test application are checked straight away.
 */
#include "app/components/annotation_panel/annotation_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/actions/document_actions.h"
#include "app/actions/edit_actions.h"
#include "app/actions/selection_actions.h"
#include "app/actions/view_actions.h"
#include "app/components/testing/app_state_host.h"
#include "app/state/app_state.h"
#include "ofd/editor/document_editor.h"
#include "ofd/package/testing/sample_file.h"
#include "ui/testing/test_app.h"

namespace app {
namespace {

using testing::class_of;
using testing::host_with;
using testing::LoadedSample;
using testing::only;
using testing::texts_of;
using ui::testing::TestApp;

// The invoice sample: one page with two watermark annotations.
constexpr const char* kInvoice = "ofdrw-conv-20240531141733-invoice.ofd";

// Reads the document itself and not the panel's list, so a test can tell a stored change from one
// that is only drawn. A document must be open.
std::vector<ofd::Annotation> annotations_of(const AppState& state, std::size_t page) {
  EditorHandle h = state.doc_state.peek().editor;
  return h->editor->document().page_annotations_cloned(page).annots;
}

// Object ids in layer order, empty when the page does not exist or has no content. Equal results
// before and after an action show that no object was removed or moved.
std::vector<std::string> object_ids(const AppState& state, std::size_t page) {
  EditorHandle h = state.doc_state.peek().editor;
  std::vector<std::string> ids;
  const ofd::Page* p = h->editor->document().page(page);
  if (p && p->content) {
    for (const ofd::Layer& layer : p->content->layers) {
      for (const ofd::ContentObject& o : layer.objects) ids.push_back(o.id());
    }
  }
  return ids;
}

// This is a toggle, so calling it on an open panel closes it.
void open_panel(const AppState& state, TestApp& t) {
  toggle_annotation_panel(state);
  t.runtime().flush();
}

TEST(AnnotationPanel, ClosedAndEmpty) {
  AppState state = AppState::create_standalone();
  TestApp t;
  t.mount(host_with(state, ui::component(AnnotationPanel)));
  ui::NodeId closed = only(t, "annotation-panel-container");
  EXPECT_EQ(class_of(t, closed), "annotation-panel-container hidden");
  // A closed panel has no children at all; it does not merely hide them.
  EXPECT_TRUE(t.dom().node(closed).children.empty());

  open_panel(state, t);
  EXPECT_EQ(class_of(t, only(t, "annotation-panel-container")), "annotation-panel-container");
  EXPECT_EQ(t.dom().text(only(t, "panel-title")), "批注");
  EXPECT_EQ(t.dom().text(only(t, "panel-count")), "0 批注");
  EXPECT_EQ(t.dom().text(only(t, "empty-icon")), "📭");
  // No document, so no annotations: the panel says which of the two.
  EXPECT_EQ(t.dom().text(only(t, "empty-text")), "没有打开的文档");
  toggle_language(state);
  t.runtime().flush();
  EXPECT_EQ(t.dom().text(only(t, "panel-count")), "0 Annotations");
  EXPECT_EQ(t.dom().text(only(t, "empty-text")), "No document is open");
  // This sample has no annotations, so the list stays empty and only the reason shown for it
  // changes.
  ASSERT_TRUE(load_document(state, std::nullopt, ofd::testing::read_sample("ofdrw-conv-helloworld.ofd")));
  t.runtime().flush();
  EXPECT_EQ(t.dom().text(only(t, "empty-text")), "No annotations");
  EXPECT_TRUE(t.failures().empty());
}

TEST(AnnotationPanel, ListsFollowThePageAndSurviveClosing) {
  LoadedSample sample("ofdrw-layout-AddWatermarkAnnot.ofd");
  const AppState& state = sample.state;
  TestApp t;
  t.mount(host_with(state, ui::component(AnnotationPanel)));
  open_panel(state, t);
  EXPECT_EQ(t.dom().text(only(t, "panel-count")), "1 批注");
  EXPECT_EQ(texts_of(t, "annotation-meta"), std::vector<std::string>{"创建者: OFD R&W | 2020-05-15"});

  // Page indexes count from 0. The sample has one annotation on page 0, none on page 1 and one on
  // page 2, so each move changes the count.
  ASSERT_TRUE(go_to_page(state, 1).has_value());
  t.runtime().flush();
  EXPECT_EQ(t.dom().text(only(t, "panel-count")), "0 批注");

  // Closed, another page, opened again: the list is that page's.
  toggle_annotation_panel(state);
  ASSERT_TRUE(go_to_page(state, 2).has_value());
  t.runtime().flush();
  open_panel(state, t);
  // A list that stopped following the page while the panel was closed would still show the 0 of
  // page 1.
  EXPECT_EQ(t.dom().text(only(t, "panel-count")), "1 批注");
  EXPECT_EQ(t.dom().find_class("annotation-card").size(), 1u);
}

TEST(AnnotationPanel, DeletingFromACardKeepsSelectedObjects) {
  LoadedSample sample(kInvoice);
  const AppState& state = sample.state;
  TestApp t;
  t.mount(host_with(state, ui::component(AnnotationPanel)));
  open_panel(state, t);
  auto before = annotations_of(state, 0);
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(t.dom().text(only(t, "panel-count")), "2 批注");

  std::vector<std::string> objects = object_ids(state, 0);
  ASSERT_FALSE(objects.empty());
  // With an object selected, a delete that took the whole selection would remove this object along
  // with the annotation.
  select_object(state, objects[0], false);
  // Cards stand in file order, so the first button belongs to `before[0]` and `before[1]` has to
  // remain.
  t.click(t.dom().find_class("annotation-delete-btn")[0]);

  auto after = annotations_of(state, 0);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].id, before[1].id);
  EXPECT_EQ(object_ids(state, 0), objects);  // the selected object is still there
  EXPECT_EQ(t.dom().find_class("annotation-card").size(), 1u);
  EXPECT_EQ(t.dom().text(only(t, "panel-count")), "1 批注");
}

TEST(AnnotationPanel, RemarkEditIsStoredAndUndoable) {
  LoadedSample sample(kInvoice);
  const AppState& state = sample.state;
  TestApp t;
  t.mount(host_with(state, ui::component(AnnotationPanel)));
  open_panel(state, t);
  std::string id = annotations_of(state, 0)[1].id;

  // Only a selected card has an edit button, so the card is clicked first. As the other card stays
  // unselected, `only` finds a single button below.
  t.click(t.dom().find_class("annotation-card")[1]);
  EXPECT_EQ(state.ui_state.peek().selected_annotation_ids, std::vector<std::string>{id});
  EXPECT_EQ(class_of(t, t.dom().find_class("annotation-card")[1]), "annotation-card selected");
  t.click(only(t, "annotation-edit-btn"));
  t.type_text(only(t, "annotation-textarea"), "paid");
  t.key_down(only(t, "annotation-textarea"), "Enter");

  EXPECT_EQ(annotations_of(state, 0)[1].remark, "paid");
  EXPECT_EQ(texts_of(t, "annotation-remark-text"), (std::vector<std::string>{"暂无备注", "paid"}));
  EXPECT_EQ(t.dom().find_class("annotation-meta").size(), 2u);
  // The separator stands before the date, so finding it shows that the edited annotation has a
  // modification date.
  EXPECT_NE(texts_of(t, "annotation-meta")[1].find(" | "), std::string::npos);

  ASSERT_TRUE(undo(state).has_value());
  // Undo was called on the state and not through the test application, so the redraw has to be
  // flushed here.
  t.runtime().flush();
  // Undo brings the remark back to unset, which is not the same as an empty string.
  EXPECT_EQ(annotations_of(state, 0)[1].remark, std::nullopt);
  EXPECT_EQ(texts_of(t, "annotation-remark-text"), (std::vector<std::string>{"暂无备注", "暂无备注"}));
}

TEST(AnnotationPanel, AnOpenEditorStaysWithItsAnnotation) {
  LoadedSample sample(kInvoice);
  const AppState& state = sample.state;
  TestApp t;
  t.mount(host_with(state, ui::component(AnnotationPanel)));
  open_panel(state, t);
  auto list = annotations_of(state, 0);

  // Edit the second annotation, then delete the first one under it.
  t.click(t.dom().find_class("annotation-card")[1]);
  t.click(only(t, "annotation-edit-btn"));
  t.type_text(only(t, "annotation-textarea"), "draft");
  // The first card goes while the second card's editor is open, so the second annotation moves
  // from index 1 to 0. Were cards matched by position, the remaining one would take over the first
  // card's closed editor and the draft would be lost.
  t.click(t.dom().find_class("annotation-delete-btn")[0]);

  ASSERT_EQ(annotations_of(state, 0).size(), 1u);
  ASSERT_EQ(t.dom().find_class("annotation-card").size(), 1u);
  ui::NodeId area = only(t, "annotation-textarea");
  EXPECT_EQ(t.dom().value(area), "draft");
  t.key_down(area, "Enter");
  // What is now at index 0 was `list[1]` before the deletion, so the draft was stored on the
  // annotation it was typed for.
  EXPECT_EQ(annotations_of(state, 0)[0].id, list[1].id);
  EXPECT_EQ(annotations_of(state, 0)[0].remark, "draft");
}

}  // namespace
}  // namespace app
