// The few calls the actions make into the document editor and the render
// pipeline, each with its failure turned into the text the actions pass on.
// Keeping them here keeps the actions readable and their texts in one place.
#ifndef APP_ACTIONS_INTERNAL_ENGINE_H_
#define APP_ACTIONS_INTERNAL_ENGINE_H_

#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/state/app_state.h"
#include "ofd/document/ofd_document.h"
#include "ofd/model/annotation.h"
#include "ofd/model/content_object.h"
#include "ofd/model/page.h"
#include "ofd/render/render_config.h"

namespace ofd {
class DocumentEditor;
}

namespace app::internal {

// Success, or the display text of the editor's error.
using EditStatus = std::expected<void, std::string>;

// A new editor for the document (history limit 100), behind its mutex.
EditorHandle make_editor(ofd::OfdDocument document);
ofd::OfdDocument& editor_document(ofd::DocumentEditor& editor);

EditStatus editor_undo(ofd::DocumentEditor& editor);
EditStatus editor_redo(ofd::DocumentEditor& editor);
bool editor_can_undo(const ofd::DocumentEditor& editor);
bool editor_can_redo(const ofd::DocumentEditor& editor);
EditStatus editor_delete_selection(ofd::DocumentEditor& editor);
EditStatus editor_update_annotation(ofd::DocumentEditor& editor, std::size_t page,
                                    const std::string& id,
                                    const std::map<std::string, std::string>& parameters);
EditStatus editor_add_object(ofd::DocumentEditor& editor, std::size_t page,
                             ofd::ContentObject object);
EditStatus editor_adjust_selection(ofd::DocumentEditor& editor, double dx, double dy, double dw,
                                   double dh, double fifth);
EditStatus editor_add_annotation(ofd::DocumentEditor& editor, std::size_t page,
                                 ofd::Annotation annotation);
EditStatus editor_delete_page(ofd::DocumentEditor& editor, std::size_t index);
EditStatus editor_add_page(ofd::DocumentEditor& editor, ofd::Page page);
void editor_set_current_page(ofd::DocumentEditor& editor, std::size_t index);
void editor_set_selected_objects(ofd::DocumentEditor& editor, std::vector<std::string> ids);
void editor_set_selected_annotations(ofd::DocumentEditor& editor, std::vector<std::string> ids);
void editor_clear_selection(ofd::DocumentEditor& editor);

// The one-line debug text of an annotation, for the action's log line.
std::string annotation_debug_text(const ofd::Annotation& annotation);

// What rendering one page gives: the backend's output bytes, and whether
// the renderer had to leave out some of the page's repeated content.
struct PageOutput {
  std::vector<std::uint8_t> bytes;
  bool cut = false;
};

// Renders page `index` of `document` with a new backend and renderer.
// Failures come back as the render action's texts: "Failed to create SVG
// backend: {}", "Failed to render page {}: {}" (0-based index) or "Failed
// to get SVG output: {}".
std::expected<PageOutput, std::string> render_page_output(const ofd::OfdDocument& document, std::size_t index,
                                                          const ofd::RenderConfig& config);

}  // namespace app::internal

#endif  // APP_ACTIONS_INTERNAL_ENGINE_H_
