// DocumentEditor: the owner of the open document while the application runs,
// with the current page, the selection and a bounded undo/redo history of
// edit commands. Every undoable change goes through execute; the command
// builders below make the one command each user action needs.
#ifndef OFD_EDITOR_DOCUMENT_EDITOR_H_
#define OFD_EDITOR_DOCUMENT_EDITOR_H_

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ofd/document/ofd_document.h"
#include "ofd/editor/edit_command.h"
#include "ofd/editor/edit_error.h"
#include "ofd/model/annotation.h"
#include "ofd/model/content_object.h"
#include "ofd/model/page.h"

namespace ofd {

class DocumentEditor {
 public:
  static constexpr std::size_t kHistoryLimit = 100;

  explicit DocumentEditor(OfdDocument document);

  OfdDocument& document() { return document_; }
  const OfdDocument& document() const { return document_; }

  // Runs the command; on success it becomes the newest undo step, the redo
  // steps are dropped and the oldest step goes past 100. A failed command is
  // dropped and its error returned.
  [[nodiscard]] EditStatus execute(std::unique_ptr<EditCommand> command);
  // Reverts the newest step (success and no change when there is none). A
  // step whose undo fails is dropped from the history.
  [[nodiscard]] EditStatus undo();
  // Applies the newest undone step again, the same way.
  [[nodiscard]] EditStatus redo();
  bool can_undo() const { return !undo_stack_.empty(); }
  bool can_redo() const { return !redo_stack_.empty(); }
  std::size_t undo_count() const { return undo_stack_.size(); }
  std::size_t redo_count() const { return redo_stack_.size(); }
  // The newest undo step, or nullptr.
  const EditCommand* last_command() const {
    return undo_stack_.empty() ? nullptr : undo_stack_.back().get();
  }

  std::size_t current_page() const { return current_page_; }
  // Stores the page that selection commands act on (not checked against the
  // page count: commands on a missing page fail) and clears the selection.
  void set_current_page(std::size_t index);
  void clear_selection();
  void set_selected_objects(const std::vector<std::string>& ids);
  void set_selected_annotations(const std::vector<std::string>& ids);
  const std::vector<std::string>& selected_objects() const { return selected_objects_; }
  const std::vector<std::string>& selected_annotations() const { return selected_annotations_; }

  // Deletes the selected objects (one step) and annotations (one step each)
  // on the current page, then clears the selection. Stops at the first
  // failure, keeping the selection.
  [[nodiscard]] EditStatus delete_selection();
  // Moves and resizes the selected objects on the current page by the
  // deltas; nothing when no object is selected. `extra` travels unused.
  [[nodiscard]] EditStatus adjust_selection(double dx, double dy, double dw, double dh,
                                            double extra);

  [[nodiscard]] EditStatus add_object(std::size_t page_index, ContentObject object);
  [[nodiscard]] EditStatus delete_page(std::size_t page_index);
  [[nodiscard]] EditStatus add_page(Page page);
  [[nodiscard]] EditStatus add_annotation(std::size_t page_index, Annotation annotation);
  [[nodiscard]] EditStatus delete_annotation(std::size_t page_index,
                                             std::string annotation_id);
  // Changes an annotation's remark (key "remark") and stamps its
  // modification time; an empty map adds a step that changes nothing.
  // Fails with PageNotFound when the page has no list, ObjectNotFound when
  // no annotation has the ID.
  [[nodiscard]] EditStatus update_annotation(std::size_t page_index,
                                             const std::string& annotation_id,
                                             const std::map<std::string, std::string>& changes);

 private:
  OfdDocument document_;
  std::vector<std::string> selected_objects_;
  std::vector<std::string> selected_annotations_;
  std::size_t current_page_ = 0;
  std::vector<std::unique_ptr<EditCommand>> undo_stack_;
  std::vector<std::unique_ptr<EditCommand>> redo_stack_;
};

}  // namespace ofd

#endif  // OFD_EDITOR_DOCUMENT_EDITOR_H_
