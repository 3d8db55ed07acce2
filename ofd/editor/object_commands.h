// The undoable changes to a page's content objects: adding one object,
// deleting a set of objects, and moving or resizing a set of objects (with
// the annotations that share their IDs).
#ifndef OFD_EDITOR_OBJECT_COMMANDS_H_
#define OFD_EDITOR_OBJECT_COMMANDS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ofd/document/resource_part.h"
#include "ofd/editor/edit_command.h"
#include "ofd/model/annotation.h"
#include "ofd/model/content_object.h"

namespace ofd {

// Adds one object at the end of the page's first layer. Execute gives it an
// ID above every one the document uses (unit_ids.h; a composite keeps its
// own, a redo the one it had) and registers the image
// bytes or font name it brings, adding the resource part they go in when
// the document has none; undo removes it by that ID, with a part it added.
class AddObjectCommand : public EditCommand {
 public:
  AddObjectCommand(std::size_t page_index, ContentObject object)
      : object_(std::move(object)), page_index_(page_index) {}

  // Fails with PageNotFound for a position past the last page; the
  // document is then unchanged.
  [[nodiscard]] EditStatus execute(OfdDocument& document) override;
  // Fails with PageNotFound, or InvalidOperation when the object is gone.
  [[nodiscard]] EditStatus undo(OfdDocument& document) override;
  std::string description() const override;

  // The object as the command holds it, with the identifiers execute gave it.
  const ContentObject& object() const { return object_; }

 private:
  ContentObject object_;
  std::size_t page_index_;
  // Set once execute has given the object its identifier: a redo puts the
  // object back under the same one.
  bool id_given_ = false;
  // The resource part the last execute added for the object's image or font.
  std::optional<AddedResPart> added_part_;
};

// Deletes the top-level objects with the given IDs; IDs that match nothing
// are passed over. Undo appends the removed objects to the first layer.
class DeleteObjectsCommand : public EditCommand {
 public:
  DeleteObjectsCommand(std::size_t page_index, std::vector<std::string> ids)
      : ids_(std::move(ids)), page_index_(page_index) {}

  [[nodiscard]] EditStatus execute(OfdDocument& document) override;
  [[nodiscard]] EditStatus undo(OfdDocument& document) override;
  std::string description() const override;

  // What the last execute removed, in removal order.
  const std::vector<std::pair<std::string, ContentObject>>& removed() const { return removed_; }

 private:
  std::vector<std::string> ids_;
  std::vector<std::pair<std::string, ContentObject>> removed_;
  std::size_t page_index_;
};

// Moves and resizes the objects with the given IDs by adding the deltas to
// their boxes, and the page's annotations with the same IDs. Undo puts back
// the exact boxes, transforms and appearances that execute replaced.
class AdjustObjectsCommand : public EditCommand {
 public:
  AdjustObjectsCommand(std::size_t page_index, std::vector<std::string> ids, double dx, double dy,
                       double dw, double dh, double extra)
      : ids_(std::move(ids)),
        page_index_(page_index),
        dx_(dx),
        dy_(dy),
        dw_(dw),
        dh_(dh),
        extra_(extra) {}

  [[nodiscard]] EditStatus execute(OfdDocument& document) override;
  [[nodiscard]] EditStatus undo(OfdDocument& document) override;
  std::string description() const override;

  // The fifth value the caller passed; carried along, used by nothing.
  double extra() const { return extra_; }

 private:
  std::vector<std::string> ids_;
  std::size_t page_index_;
  double dx_;
  double dy_;
  double dw_;
  double dh_;
  double extra_;
  // The records as they were before the last execute changed them.
  std::vector<ContentObject> objects_before_;
  std::vector<Annotation> annotations_before_;
};

}  // namespace ofd

#endif  // OFD_EDITOR_OBJECT_COMMANDS_H_
