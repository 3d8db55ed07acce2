/*
 * Draws the annotations of the current page as a list of cards and connects each card's callbacks
 * to selecting, deleting and changing annotations in the application state. An effect reads the
 * editor and the page number from the document state and copies that page's annotations into a
 * local signal, from which the cards are drawn. A card's edit goes to an action on the state and
 * not to the local list, which catches up when the effect runs again.
 */
#include "app/components/annotation_panel/annotation_panel.h"

#include <fmt/format.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "app/actions/document_read.h"
#include "app/actions/edit_actions.h"
#include "app/actions/notice_actions.h"
#include "app/actions/selection_actions.h"
#include "app/actions/view_actions.h"
#include "app/components/annotation_panel/annotation_card.h"
#include "ofd/editor/document_editor.h"
#include "ofd/model/annotation.h"
#include "ui/hooks.h"

namespace app {
namespace {

// A copy of the annotations of `page`, in file order; the lock is held
// only while they are copied.
std::vector<ofd::Annotation> page_annotations(const EditorHandle& handle, std::uint64_t page) {
  // The lambda has to return a vector of its own: a reference into the document would be used
  // after the lock is released.
  return read_open_document(
      handle, [page](const ofd::OfdDocument& document) { return document.page_annotations_cloned(page).annots; });
}

// Card keys: the annotation id, with a count added for an id met again so
// that every card keeps a key of its own.
std::vector<std::string> card_keys(const std::vector<ofd::Annotation>& list) {
  std::map<std::string, int> seen;
  std::vector<std::string> keys;
  keys.reserve(list.size());
  for (const ofd::Annotation& a : list) {
    // An id not seen before starts at 0, and the increment returns the count before this card. The
    // ids a, b, a give n = 0, 0, 1, so the first two keys are the plain ids and the third is a,
    // the separator and 1. The separator keeps that key apart from an annotation whose id is
    // really a1.
    int n = seen[a.id]++;
    keys.push_back(n == 0 ? a.id : fmt::format("{}\x1f{}", a.id, n));
  }
  return keys;
}

}  // namespace

// The deletion takes whatever is selected, so the two selection steps must come before it. The
// earlier selection is not restored afterwards.
void delete_annotation_only(const AppState& state, const std::string& id) {
  clear_selection(state);
  select_annotation(state, id, false);
  delete_selected_objects(state);
}

ui::Node AnnotationPanel() {
  auto& state = ui::use_context<AppState>();
  auto annotation_list = ui::use_signal(std::vector<ofd::Annotation>{});
  ui::Signal<DocState> doc_state = state.doc_state;
  ui::use_effect([doc_state, annotation_list] {
    // Editor and page are read in one call, so both belong to the same document state.
    auto [editor, page] = doc_state.with(
        [](const DocState& d) { return std::pair(d.editor, d.current_page); });
    if (!editor) return;  // no document: the list keeps what it holds
    annotation_list.set(page_annotations(editor, page));
  });
  // A copy for the callbacks to capture by value, since they run after this render has returned.
  AppState handle = state;
  auto on_select = ui::use_callback<std::string>(
      [handle](std::string id) { select_annotation(handle, id, false); });
  auto on_delete = ui::use_callback<std::string>(
      [handle](std::string id) { delete_annotation_only(handle, id); });
  auto on_update_remark = ui::use_callback<std::string, std::string>(
      [handle](std::string id, std::string remark) {
        (void)update_annotation(handle, id, {{"remark", std::move(remark)}});
      });

  const LanguagePack& lang = current_language(state);
  bool open = state.ui_state.with([](const UiState& s) { return s.annotation_panel_open; });
  // The effect and the callbacks are set up above this return, so a closed panel makes the same
  // hook calls as an open one.
  if (!open) return ui::h("div").cls("annotation-panel-container hidden");

  std::vector<std::string> selected =
      state.ui_state.with([](const UiState& s) { return s.selected_annotation_ids; });
  std::vector<ofd::Annotation> list = annotation_list.get();
  std::size_t count = list.size();
  std::string title = lang.text("annotations");

  ui::Node body = ui::h("div").cls("annotations-list");
  if (list.empty()) {
    body.child(ui::h("div")
                   .cls("empty-annotations")
                   .child(ui::h("div").cls("empty-icon").text("📭"))
                   .child(ui::h("div").cls("empty-text").text(lang.text(document_open(state) ? "no_annotations"
                                                                                           : "no_document"))));
  } else {
    // The keys are made before the loop, because the loop moves each annotation, its id included,
    // out of `list`.
    std::vector<std::string> keys = card_keys(list);
    for (std::size_t i = 0; i < list.size(); ++i) {
      body.child(ui::component(AnnotationCard,
                               AnnotationCardProps{std::move(list[i]), selected, on_select,
                                                   on_delete, on_update_remark})
                     .key(keys[i]));
    }
  }
  // The count reuses the title word, so two annotations read "2 批注" in the Chinese pack.
  return ui::h("div")
      .cls("annotation-panel-container")
      .child(ui::h("div")
                 .cls("annotation-panel-header")
                 .child(ui::h("h3").cls("panel-title").text(title))
                 .child(ui::h("span").cls("panel-count").text(fmt::format("{} {}", count, title))))
      .child(std::move(body));
}

}  // namespace app
