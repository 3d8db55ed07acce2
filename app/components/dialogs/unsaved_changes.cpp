/*
 * Decides whether an edited document may be let go. A component collects the prompt while
 * rendering and can use it later, when a close or an open needs an answer; the document state is
 * read only then.
 */
#include "app/components/dialogs/unsaved_changes.h"

#include "app/actions/view_actions.h"
#include "app/components/toolbar/toolbar_tasks.h"
#include "ui/hooks.h"

namespace app {

UnsavedChangesPrompt use_unsaved_changes_prompt() {
  UnsavedChangesPrompt prompt;
  if (const auto* provided = ui::try_use_context<UnsavedChangesPrompt>()) prompt = *provided;
  // Each half falls back by itself, so a context may provide just the question or just the file
  // dialogs.
  if (!prompt.ask) prompt.ask = platform::ask_unsaved_changes;
  if (!prompt.dialogs) prompt.dialogs = platform::DesktopFileDialogProvider::create();
  return prompt;
}

platform::UnsavedChangesTexts unsaved_changes_texts(const LanguagePack& lang) {
  return {lang.text("unsaved_changes"), lang.text("unsaved_changes_question"), lang.text("save"),
          lang.text("discard"), lang.text("cancel")};
}

bool settle_unsaved_changes(const AppState& state, const UnsavedChangesPrompt& prompt) {
  // An unmodified document returns before anything is asked.
  if (!state.doc_state.with([](const DocState& d) { return d.modified; })) return true;
  switch (prompt.ask(unsaved_changes_texts(current_language(state)))) {
    case platform::UnsavedChangesChoice::kDiscard:
      return true;
    case platform::UnsavedChangesChoice::kSave:
      return run_save_as_task(state, *prompt.dialogs);
    case platform::UnsavedChangesChoice::kCancel:
      break;
  }
  return false;
}

}  // namespace app
