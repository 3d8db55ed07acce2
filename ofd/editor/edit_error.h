// EditError: the failure of an undoable edit. Edit commands and the document
// editor return it instead of OfdError; a library error met inside a command
// is reported as InvalidOperation, so callers see one small set of outcomes.
#ifndef OFD_EDITOR_EDIT_ERROR_H_
#define OFD_EDITOR_EDIT_ERROR_H_

#include <expected>
#include <string>

namespace ofd {

class EditError {
 public:
  // Declaration order is part of the contract (keep in sync with display()).
  enum class Kind {
    kPageNotFound,
    kObjectNotFound,
    kObjectTypeMismatch,
    kNoState,
    kInvalidOperation,
    kIo,
    kText,
    kOtherText,
  };

  static EditError page_not_found() { return EditError(Kind::kPageNotFound, {}); }
  static EditError object_not_found() { return EditError(Kind::kObjectNotFound, {}); }
  static EditError object_type_mismatch() { return EditError(Kind::kObjectTypeMismatch, {}); }
  static EditError no_state() { return EditError(Kind::kNoState, {}); }
  static EditError invalid_operation() { return EditError(Kind::kInvalidOperation, {}); }
  static EditError io(std::string message) { return EditError(Kind::kIo, std::move(message)); }
  static EditError text(std::string message) { return EditError(Kind::kText, std::move(message)); }
  static EditError other_text(std::string message) {
    return EditError(Kind::kOtherText, std::move(message));
  }

  Kind kind() const { return kind_; }
  // The carried message of the three last kinds; empty for the others.
  const std::string& detail() const { return detail_; }
  // Returns the user-facing text, e.g. "Page not found".
  std::string display() const;

  bool operator==(const EditError&) const = default;

 private:
  EditError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {}

  Kind kind_;
  std::string detail_;
};

// The outcome of one edit step.
using EditStatus = std::expected<void, EditError>;

}  // namespace ofd

#endif  // OFD_EDITOR_EDIT_ERROR_H_
