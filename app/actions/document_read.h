// Reading the open document from a component: the editor's lock is taken
// here, as every action takes it, and held only while the read runs, so no
// component locks the editor itself.
#ifndef APP_ACTIONS_DOCUMENT_READ_H_
#define APP_ACTIONS_DOCUMENT_READ_H_

#include <mutex>
#include <utility>

#include "app/state/app_state.h"
#include "ofd/document/ofd_document.h"
#include "ofd/editor/document_editor.h"

namespace app {

// Returns what `read` returns when called with the open document (read
// only: nothing it looks at is handed out changeable) under the editor's
// lock. `editor` must not be null.
template <class Read>
auto read_open_document(const EditorHandle& editor, Read&& read) {
  std::lock_guard lock(editor->mutex);
  return std::forward<Read>(read)(std::as_const(*editor->editor).document());
}

}  // namespace app

#endif  // APP_ACTIONS_DOCUMENT_READ_H_
