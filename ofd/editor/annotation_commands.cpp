/*
 * Each command keeps its own copies of annotations and a page index, and looks the page's list up
 * again on every call, so no pointer into the document outlives a call. Adding creates missing
 * files, takes new identifiers and remembers both for undo; deleting keeps what it removed;
 * updating swaps two copies under one ID. Undo depends on what the latest execute stored.
 */
#include "ofd/editor/annotation_commands.h"

#include <fmt/core.h>

#include <variant>
#include <vector>

#include "ofd/content_ops/page_annot_ops.h"
#include "ofd/document/unit_ids.h"
#include "ofd/model/content_object.h"
#include "ofd/editor/internal/document_access.h"

namespace ofd {
namespace {

// A template because the text, path, image and composite records are different types that share
// only the use of a string `id`.
template <class Record>
void give_unit_id(OfdDocument& document, Record& record) {
  record.id = new_unit_id_text(document);
}

// Numbers a group before its contents, at any depth: a group that takes 54 gives its first inner
// object 55.
void give_unit_ids(OfdDocument& document, std::vector<ContentObject>& objects) {
  for (ContentObject& object : objects) {
    std::visit([&](auto& record) { give_unit_id(document, record); }, object.value);
    if (auto* composite = object.get_if<CompositeObject>()) give_unit_ids(document, composite->objects);
  }
}

// The objects that draw an annotation are written with it, and every ID of
// a document is a number unique in the whole document: whatever the caller
// named them, they take new identifiers here, as the annotation does.
void give_appearance_unit_ids(OfdDocument& document, Appearance& appearance) {
  // The order here decides the numbers: text, path, image, then the rest. An absent object uses up
  // no number.
  if (appearance.text_object) give_unit_id(document, *appearance.text_object);
  if (appearance.path_object) give_unit_id(document, *appearance.path_object);
  if (appearance.image_object) give_unit_id(document, *appearance.image_object);
  give_unit_ids(document, appearance.more_objects);
}

}  // namespace

AddAnnotationCommand::AddAnnotationCommand(std::size_t page_index, Annotation annotation)
    : annotation_(std::move(annotation)), page_index_(page_index) {}

// Defined here because the header only declares AddedAnnotationFiles, and destroying the
// unique_ptr needs the complete type.
AddAnnotationCommand::~AddAnnotationCommand() = default;

// Everything that can be refused comes before the new identifiers, so a refused add uses up no
// number.
EditStatus AddAnnotationCommand::execute(OfdDocument& document) {
  if (page_index_ >= internal::page_count(document)) {
    return std::unexpected(EditError::page_not_found());
  }
  PageAnnot* list = internal::annotation_list(document, page_index_);
  if (list == nullptr) {
    fmt::print("添加批注前，请先添加页面批注\n");
    if (!internal::has_annotation_index(document)) {
      fmt::print("add_page_annot: annot_refs is None\n");
      return std::unexpected(EditError::page_not_found());
    }
    std::optional<internal::AddedAnnotationFiles> added =
        internal::add_annotation_files_through(document, page_index_);
    // The first lookup gave null; the list must be fetched again now that files were added.
    list = internal::annotation_list(document, page_index_);
    if (!added || list == nullptr) {
      // Files were added but the page still has no list: they are taken out again so that the
      // failure leaves nothing behind.
      if (added) internal::remove_added_annotation_files(document, *added);
      return std::unexpected(EditError::page_not_found());
    }
    // Set only when this command created files, which is how undo tells a new list from one that
    // was already there.
    created_files_ = std::make_unique<internal::AddedAnnotationFiles>(*added);
  }
  // Every execute takes a fresh number, also after an undo, because undo does not lower MaxUnitID:
  // an annotation added as 51 comes back as 52 if nothing else took a number.
  annotation_.id = new_unit_id_text(document);
  if (annotation_.appearance) give_appearance_unit_ids(document, *annotation_.appearance);
  list->annots.push_back(annotation_);
  generated_id_ = annotation_.id;
  return {};
}

EditStatus AddAnnotationCommand::undo(OfdDocument& document) {
  PageAnnot* list = internal::annotation_list(document, page_index_);
  if (list == nullptr) return std::unexpected(EditError::page_not_found());
  // Without an earlier execute there is no ID to search for.
  if (!generated_id_) return std::unexpected(EditError::no_state());
  (void)remove_annotation(*list, *generated_id_);
  // The annotation goes first, then the lists made for it. The record is dropped because a later
  // execute creates the files anew and stores its own.
  if (created_files_) {
    internal::remove_added_annotation_files(document, *created_files_);
    created_files_.reset();
  }
  return {};
}

std::string AddAnnotationCommand::description() const {
  return fmt::format("添加批注: {}", annotation_.annot_type);
}

EditStatus DeleteAnnotationCommand::execute(OfdDocument& document) {
  PageAnnot* list = internal::annotation_list(document, page_index_);
  if (list == nullptr) return std::unexpected(EditError::page_not_found());
  // Overwritten on every execute, so an ID that matches nothing leaves it empty and undo then
  // reports that it has no state.
  removed_annotation_ = remove_annotation(*list, annotation_id_);
  return {};
}

EditStatus DeleteAnnotationCommand::undo(OfdDocument& document) {
  PageAnnot* list = internal::annotation_list(document, page_index_);
  if (list == nullptr) return std::unexpected(EditError::page_not_found());
  if (!removed_annotation_) return std::unexpected(EditError::no_state());
  // The old position is not kept: deleting a1 from a1, a2, a3 and undoing gives a2, a3, a1.
  list->annots.push_back(*removed_annotation_);
  return {};
}

std::string DeleteAnnotationCommand::description() const {
  return fmt::format("删除批注: {}", annotation_id_);
}

// The ID is read from the member, since the parameter has been moved from by then. This works
// because old_annotation_ is declared before annotation_id_ in the class; swapping the
// declarations would read an unconstructed member.
UpdateAnnotationCommand::UpdateAnnotationCommand(std::size_t page_index,
                                                 Annotation old_annotation,
                                                 Annotation new_annotation)
    : old_annotation_(std::move(old_annotation)),
      new_annotation_(std::move(new_annotation)),
      annotation_id_(old_annotation_.id),
      page_index_(page_index) {}

// Shared by execute and undo, which differ only in the copy they pass. Both search by the old
// copy's ID, so the two copies are expected to carry the same one.
EditStatus UpdateAnnotationCommand::put(OfdDocument& document, const Annotation& annotation) {
  PageAnnot* list = internal::annotation_list(document, page_index_);
  if (list == nullptr) return std::unexpected(EditError::page_not_found());
  if (!replace_annotation(*list, annotation_id_, annotation)) {
    return std::unexpected(EditError::invalid_operation());
  }
  return {};
}

EditStatus UpdateAnnotationCommand::execute(OfdDocument& document) {
  return put(document, new_annotation_);
}

EditStatus UpdateAnnotationCommand::undo(OfdDocument& document) {
  return put(document, old_annotation_);
}

std::string UpdateAnnotationCommand::description() const {
  return fmt::format("更新批注 {}", annotation_id_);
}

}  // namespace ofd
