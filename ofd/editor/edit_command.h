// EditCommand: one undoable change to an open document. The document editor
// runs execute once, then undo and redo as the user steps through the
// history; a command keeps whatever it needs to revert itself, as complete
// copies that share nothing with the document.
#ifndef OFD_EDITOR_EDIT_COMMAND_H_
#define OFD_EDITOR_EDIT_COMMAND_H_

#include <string>

#include "ofd/editor/edit_error.h"

namespace ofd {

class OfdDocument;

class EditCommand {
 public:
  virtual ~EditCommand() = default;

  // Applies the change; on failure the document is left as it was unless the
  // command says otherwise.
  [[nodiscard]] virtual EditStatus execute(OfdDocument& document) = 0;
  // Reverts what the last execute or redo changed.
  [[nodiscard]] virtual EditStatus undo(OfdDocument& document) = 0;
  // Applies the change again after an undo; the same as execute.
  [[nodiscard]] virtual EditStatus redo(OfdDocument& document) { return execute(document); }
  // Returns a short Chinese label of the change.
  virtual std::string description() const = 0;
};

}  // namespace ofd

#endif  // OFD_EDITOR_EDIT_COMMAND_H_
