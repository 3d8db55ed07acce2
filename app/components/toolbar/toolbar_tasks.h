// The work behind the ribbon's open, save-as, undo, redo, share and export
// commands. The ribbon starts each one as a task on the UI runtime that
// nobody waits for; a task's only report of its own is at most one line on
// standard output or standard error (a failed load or save also puts up
// the window's notice, notice_actions.h).
#ifndef APP_COMPONENTS_TOOLBAR_TOOLBAR_TASKS_H_
#define APP_COMPONENTS_TOOLBAR_TOOLBAR_TASKS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/components/dialogs/unsaved_changes.h"
#include "app/state/app_state.h"
#include "platform/command_runner.h"
#include "platform/file_dialog.h"

namespace app {

// The address the share command opens in the browser.
inline constexpr std::string_view kProductWebPage = "https://tarvo-editor.example/";

// Loads the picked file's bytes as the open document (no path is kept),
// once the open document's unsaved changes are settled (asked through
// `prompt`; a cancel prints "Open cancelled" and keeps the open document).
// Prints "Load success", or "Load failed: {}" with the failure on standard
// error.
void run_open_task(const AppState& state, std::vector<std::uint8_t> bytes,
                   const UnsavedChangesPrompt& prompt);

// The file name the save dialog proposes for a document titled `title`:
// "{title}.ofd", with every "/" and control character of the title
// replaced by "_" so that the proposal stays one file name.
std::string suggested_save_name(std::string_view title);

// Asks `dialogs` where to save (proposing suggested_save_name of the
// document's title) and writes the document there. The dialog is given no
// content, so the chosen file is left untouched until the package writer
// replaces it whole. Prints "Save cancelled", "Dialog error: {}" or "Save
// failed: {}"; a successful save prints its own line. With no document
// open no dialog is shown: "Save failed: No editor available" and the
// "no_document" notice. Returns whether the document was saved.
bool run_save_as_task(const AppState& state, platform::FileDialogProvider& dialogs);

// One step of the editor's history; failures are dropped without a word.
void run_undo_task(const AppState& state);
void run_redo_task(const AppState& state);

// Opens the product's web page with the system and prints "Share file
// functionality triggered". It leaves the file-type association alone:
// only the status bar's association button registers it.
void run_share_task(platform::CommandRunner& runner = platform::system_command_runner());

// Prints "Export functionality triggered"; nothing is exported.
void run_export_task();

}  // namespace app

#endif  // APP_COMPONENTS_TOOLBAR_TOOLBAR_TASKS_H_
