// The question asked before unsaved changes would be lost: when the user
// closes the window (the dialog host guards the close) and when another
// document is opened over an edited one (the ribbon's open task). Save runs
// the ribbon's save as and lets the document go only once it has saved;
// discard lets it go; cancel keeps everything as it was.
#ifndef APP_COMPONENTS_DIALOGS_UNSAVED_CHANGES_H_
#define APP_COMPONENTS_DIALOGS_UNSAVED_CHANGES_H_

#include <functional>
#include <memory>

#include "app/lang/language_pack.h"
#include "app/state/app_state.h"
#include "platform/file_dialog.h"
#include "platform/unsaved_changes_dialog.h"

namespace app {

// What asks the question and what the save asks for a path with: the
// desktop's native dialogs, unless a context above provides its own
// (tests do).
struct UnsavedChangesPrompt {
  std::function<platform::UnsavedChangesChoice(const platform::UnsavedChangesTexts&)> ask;
  std::shared_ptr<platform::FileDialogProvider> dialogs;
};

// The prompt of the component being rendered: the provided one, else the
// desktop's. Call it while rendering.
UnsavedChangesPrompt use_unsaved_changes_prompt();

// The question's texts in `lang`.
platform::UnsavedChangesTexts unsaved_changes_texts(const LanguagePack& lang);

// Whether the open document may go now: true when it has no unsaved
// changes (the document state's `modified`), when the user discards them,
// or when the user chooses to save and the save succeeds; false when the
// user cancels, or the save is cancelled or fails (its notice says why).
bool settle_unsaved_changes(const AppState& state, const UnsavedChangesPrompt& prompt);

}  // namespace app

#endif  // APP_COMPONENTS_DIALOGS_UNSAVED_CHANGES_H_
