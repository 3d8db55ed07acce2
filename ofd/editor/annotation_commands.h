// The undoable changes to a page's annotation list: adding an annotation
// (creating the page's annotation file when it has none), deleting one, and
// replacing one by a changed copy.
#ifndef OFD_EDITOR_ANNOTATION_COMMANDS_H_
#define OFD_EDITOR_ANNOTATION_COMMANDS_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "ofd/editor/edit_command.h"
#include "ofd/model/annotation.h"

namespace ofd {

namespace internal {
struct AddedAnnotationFiles;
}

// Adds an annotation under a new ID at the end of a page's list; the objects
// of its appearance take new IDs too, whatever they were named. A page
// without a list gets one (and the pages before it that lack one too); undo
// removes the annotation and exactly those lists again.
class AddAnnotationCommand : public EditCommand {
 public:
  AddAnnotationCommand(std::size_t page_index, Annotation annotation);
  ~AddAnnotationCommand() override;

  // Fails with PageNotFound for a position that is not a page or a document
  // without an annotation index; the document is then unchanged.
  [[nodiscard]] EditStatus execute(OfdDocument& document) override;
  // Fails with PageNotFound when the page has no list, NoState before any
  // execute.
  [[nodiscard]] EditStatus undo(OfdDocument& document) override;
  std::string description() const override;

  // The ID the last execute gave the annotation, if any.
  const std::optional<std::string>& generated_id() const { return generated_id_; }
  const Annotation& annotation() const { return annotation_; }

 private:
  Annotation annotation_;
  std::optional<std::string> generated_id_;
  std::unique_ptr<internal::AddedAnnotationFiles> created_files_;
  std::size_t page_index_;
};

// Deletes the first annotation with an ID; an ID that matches nothing still
// succeeds. Undo appends the removed annotation to the end of the list.
class DeleteAnnotationCommand : public EditCommand {
 public:
  DeleteAnnotationCommand(std::size_t page_index, std::string annotation_id)
      : annotation_id_(std::move(annotation_id)), page_index_(page_index) {}

  [[nodiscard]] EditStatus execute(OfdDocument& document) override;
  // Fails with NoState when the last execute removed nothing.
  [[nodiscard]] EditStatus undo(OfdDocument& document) override;
  std::string description() const override;

  const std::optional<Annotation>& removed_annotation() const { return removed_annotation_; }

 private:
  std::optional<Annotation> removed_annotation_;
  std::string annotation_id_;
  std::size_t page_index_;
};

// Replaces an annotation in place by a changed copy; undo puts the old copy
// back.
class UpdateAnnotationCommand : public EditCommand {
 public:
  UpdateAnnotationCommand(std::size_t page_index, Annotation old_annotation,
                          Annotation new_annotation);

  // Fails with InvalidOperation when no annotation has the ID.
  [[nodiscard]] EditStatus execute(OfdDocument& document) override;
  [[nodiscard]] EditStatus undo(OfdDocument& document) override;
  std::string description() const override;

 private:
  [[nodiscard]] EditStatus put(OfdDocument& document, const Annotation& annotation);

  Annotation old_annotation_;
  Annotation new_annotation_;
  std::string annotation_id_;
  std::size_t page_index_;
};

}  // namespace ofd

#endif  // OFD_EDITOR_ANNOTATION_COMMANDS_H_
