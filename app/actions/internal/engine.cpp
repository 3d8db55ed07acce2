/*
 * Forwards the actions' calls to the document editor and flattens the editor's errors into display
 * text, so callers deal in strings and not in the library's error type. make_editor wraps a
 * document in a shared handle; the other editor calls take the bare editor by reference. None of
 * them locks, so a caller working from a handle takes its mutex first and holds it through the
 * call. Calls that can fail pass through text_of, while the page and selection setters return
 * nothing.
 */
#include "app/actions/internal/engine.h"

#include <fmt/format.h>

#include "ofd/document/record_debug.h"
#include "ofd/editor/document_editor.h"

namespace app {

SharedEditor::SharedEditor(std::unique_ptr<ofd::DocumentEditor> e) : editor(std::move(e)) {}
SharedEditor::~SharedEditor() = default;

}  // namespace app

namespace app::internal {
namespace {

// A failure keeps only the error's display text, so callers cannot branch on the kind of error.
EditStatus text_of(ofd::EditStatus status) {
  if (!status) return std::unexpected(status.error().display());
  return {};
}

}  // namespace

EditorHandle make_editor(ofd::OfdDocument document) {
  return std::make_shared<SharedEditor>(
      std::make_unique<ofd::DocumentEditor>(std::move(document)));
}

// This is a reference into the editor, not a copy: use it under the handle's mutex and not after
// the editor is gone.
ofd::OfdDocument& editor_document(ofd::DocumentEditor& editor) { return editor.document(); }

EditStatus editor_undo(ofd::DocumentEditor& editor) { return text_of(editor.undo()); }
EditStatus editor_redo(ofd::DocumentEditor& editor) { return text_of(editor.redo()); }
bool editor_can_undo(const ofd::DocumentEditor& editor) { return editor.can_undo(); }
bool editor_can_redo(const ofd::DocumentEditor& editor) { return editor.can_redo(); }

EditStatus editor_delete_selection(ofd::DocumentEditor& editor) {
  return text_of(editor.delete_selection());
}

EditStatus editor_update_annotation(ofd::DocumentEditor& editor, std::size_t page,
                                    const std::string& id,
                                    const std::map<std::string, std::string>& parameters) {
  return text_of(editor.update_annotation(page, id, parameters));
}

EditStatus editor_add_object(ofd::DocumentEditor& editor, std::size_t page,
                             ofd::ContentObject object) {
  // The object was taken by value and is moved on, so a caller that still needs it after a failure
  // must pass a copy.
  return text_of(editor.add_object(page, std::move(object)));
}

EditStatus editor_adjust_selection(ofd::DocumentEditor& editor, double dx, double dy, double dw,
                                   double dh, double fifth) {
  // No range is checked at this layer; a refusal comes back as the editor's own error text.
  return text_of(editor.adjust_selection(dx, dy, dw, dh, fifth));
}

EditStatus editor_add_annotation(ofd::DocumentEditor& editor, std::size_t page,
                                 ofd::Annotation annotation) {
  return text_of(editor.add_annotation(page, std::move(annotation)));
}

EditStatus editor_delete_page(ofd::DocumentEditor& editor, std::size_t index) {
  return text_of(editor.delete_page(index));
}

EditStatus editor_add_page(ofd::DocumentEditor& editor, ofd::Page page) {
  return text_of(editor.add_page(std::move(page)));
}

void editor_set_current_page(ofd::DocumentEditor& editor, std::size_t index) {
  editor.set_current_page(index);
}

void editor_set_selected_objects(ofd::DocumentEditor& editor, std::vector<std::string> ids) {
  editor.set_selected_objects(ids);
}

void editor_set_selected_annotations(ofd::DocumentEditor& editor, std::vector<std::string> ids) {
  editor.set_selected_annotations(ids);
}

void editor_clear_selection(ofd::DocumentEditor& editor) { editor.clear_selection(); }

std::string annotation_debug_text(const ofd::Annotation& annotation) {
  return ofd::debug_form(annotation);
}

}  // namespace app::internal
