// The native question asked before unsaved changes would be lost (the
// window is to close, another document is to replace the edited one): a
// modal message dialog with a save, a discard and a cancel button, in the
// texts the caller gives (the interface's language).
#ifndef PLATFORM_UNSAVED_CHANGES_DIALOG_H_
#define PLATFORM_UNSAVED_CHANGES_DIALOG_H_

#include <string>

namespace platform {

enum class UnsavedChangesChoice { kSave, kDiscard, kCancel };

struct UnsavedChangesTexts {
  std::string title;     // the dialog window's title
  std::string question;  // the message
  std::string save;      // the three buttons
  std::string discard;
  std::string cancel;
};

// Shows the dialog over the program's active window (save is the default
// button) and waits for the answer; the dialog closed any other way
// (Escape, the window manager's close) is kCancel, and so is having no
// display to show it on. Runs a nested main loop on the UI thread.
UnsavedChangesChoice ask_unsaved_changes(const UnsavedChangesTexts& texts);

}  // namespace platform

#endif  // PLATFORM_UNSAVED_CHANGES_DIALOG_H_
