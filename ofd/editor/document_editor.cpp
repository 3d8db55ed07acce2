/*
 * Runs edit commands against the owned document and moves them between two stacks, so that a
 * change can be undone and redone. The builders for objects, pages and annotations wrap their
 * arguments in a command and hand it to execute, the one place where a new step enters the
 * history. The selection is kept as plain IDs and used together with the current page, so the page
 * has to be set before the IDs.
 */
#include "ofd/editor/document_editor.h"

#include <fmt/core.h>

#include <chrono>
#include <ctime>
#include <utility>

#include "ofd/document/debug_text.h"
#include "ofd/editor/annotation_commands.h"
#include "ofd/content_ops/page_annot_ops.h"
#include "ofd/editor/internal/document_access.h"
#include "ofd/editor/object_commands.h"
#include "ofd/editor/page_commands.h"

namespace ofd {
namespace {

// The local date and time as "%Y-%m-%d %H:%M:%S".
std::string local_time_text() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  // A four-digit year gives 19 characters; strftime returns that length without the terminator.
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return std::string(text, length);
}

}  // namespace

DocumentEditor::DocumentEditor(OfdDocument document) : document_(std::move(document)) {}

EditStatus DocumentEditor::execute(std::unique_ptr<EditCommand> command) {
  EditStatus status = command->execute(document_);
  // A failed command leaves both stacks as they were, so steps undone earlier can still be redone.
  if (!status) return status;
  undo_stack_.push_back(std::move(command));
  redo_stack_.clear();
  // Steps arrive one at a time, so removing one is enough: the 101st push makes the size 101 and
  // the front, the oldest step, goes.
  if (undo_stack_.size() > kHistoryLimit) undo_stack_.erase(undo_stack_.begin());
  return {};
}

EditStatus DocumentEditor::undo() {
  if (undo_stack_.empty()) return {};
  // Ownership leaves the stack before the command runs, so the failure return below destroys the
  // command.
  std::unique_ptr<EditCommand> command = std::move(undo_stack_.back());
  undo_stack_.pop_back();
  EditStatus status = command->undo(document_);
  if (!status) return status;
  redo_stack_.push_back(std::move(command));
  return {};
}

EditStatus DocumentEditor::redo() {
  if (redo_stack_.empty()) return {};
  std::unique_ptr<EditCommand> command = std::move(redo_stack_.back());
  redo_stack_.pop_back();
  EditStatus status = command->redo(document_);
  if (!status) return status;
  // No limit check is needed: redo only moves back steps that undo took off, and execute empties
  // the redo stack, so both stacks together hold at most 100.
  undo_stack_.push_back(std::move(command));
  return {};
}

void DocumentEditor::set_current_page(std::size_t index) {
  current_page_ = index;
  // The stored IDs were chosen for the previous page, and selection commands would apply them to
  // the new one.
  clear_selection();
}

void DocumentEditor::clear_selection() {
  selected_objects_.clear();
  selected_annotations_.clear();
}

void DocumentEditor::set_selected_objects(const std::vector<std::string>& ids) {
  fmt::print("set_select_objects: {}\n", debug_text_list(ids));
  selected_objects_ = ids;
}

void DocumentEditor::set_selected_annotations(const std::vector<std::string>& ids) {
  selected_annotations_ = ids;
}

EditStatus DocumentEditor::delete_selection() {
  if (selected_objects_.empty() && selected_annotations_.empty()) {
    fmt::print("No selection to delete.\n");
    return {};
  }
  if (!selected_objects_.empty()) {
    EditStatus status =
        execute(std::make_unique<DeleteObjectsCommand>(current_page_, selected_objects_));
    if (!status) return status;
  }
  for (const std::string& id : selected_annotations_) {
    EditStatus status = delete_annotation(current_page_, id);
    if (!status) return status;
  }
  clear_selection();
  return {};
}

EditStatus DocumentEditor::adjust_selection(double dx, double dy, double dw, double dh,
                                            double extra) {
  // Selected annotations do not count here: with only those selected, the call succeeds without
  // adding a step.
  if (selected_objects_.empty()) return {};
  return execute(std::make_unique<AdjustObjectsCommand>(current_page_, selected_objects_, dx, dy,
                                                        dw, dh, extra));
}

EditStatus DocumentEditor::add_object(std::size_t page_index, ContentObject object) {
  return execute(std::make_unique<AddObjectCommand>(page_index, std::move(object)));
}

EditStatus DocumentEditor::delete_page(std::size_t page_index) {
  return execute(std::make_unique<DeletePageCommand>(page_index));
}

EditStatus DocumentEditor::add_page(Page page) {
  return execute(std::make_unique<AddPageCommand>(std::move(page)));
}

EditStatus DocumentEditor::add_annotation(std::size_t page_index, Annotation annotation) {
  return execute(std::make_unique<AddAnnotationCommand>(page_index, std::move(annotation)));
}

EditStatus DocumentEditor::delete_annotation(std::size_t page_index, std::string annotation_id) {
  return execute(std::make_unique<DeleteAnnotationCommand>(page_index, std::move(annotation_id)));
}

EditStatus DocumentEditor::update_annotation(std::size_t page_index,
                                             const std::string& annotation_id,
                                             const std::map<std::string, std::string>& changes) {
  PageAnnot* list = internal::annotation_list(document_, page_index);
  if (list == nullptr) return std::unexpected(EditError::page_not_found());
  const Annotation* found = find_annotation(*list, annotation_id);
  if (found == nullptr) return std::unexpected(EditError::object_not_found());
  // Both copies are taken before anything changes; they give the command the states before and
  // after, and the list is left alone until it runs.
  Annotation old_copy = *found;
  Annotation new_copy = *found;
  if (!changes.empty()) {
    if (auto remark = changes.find("remark"); remark != changes.end()) {
      new_copy.remark = remark->second;
    }
    // Any non-empty map gets here, so one without the "remark" key still renews the date.
    new_copy.last_mod_date = local_time_text();
  }
  return execute(std::make_unique<UpdateAnnotationCommand>(page_index, std::move(old_copy),
                                                           std::move(new_copy)));
}

}  // namespace ofd
