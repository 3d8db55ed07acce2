/*
 * Maps each error kind to its fixed display text.
 */
#include "ofd/editor/edit_error.h"

namespace ofd {

std::string EditError::display() const {
  switch (kind_) {
    case Kind::kPageNotFound:
      return "Page not found";
    case Kind::kObjectNotFound:
      return "Object not found";
    case Kind::kObjectTypeMismatch:
      return "Object type mismatch";
    case Kind::kNoState:
      return "No state";
    case Kind::kInvalidOperation:
      return "Invalid operation";
    // Kinds that carry a message share the generic text below; the message itself is available
    // only through detail().
    case Kind::kIo:
    case Kind::kText:
    case Kind::kOtherText:
      break;
  }
  return "Unknown EditError";
}

}  // namespace ofd
