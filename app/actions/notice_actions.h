// The notice: how an action tells the user, in the window, what went wrong
// (a load or a save that failed, a problem a save met). Any action can put
// one up; the next action that succeeds takes it down. Failures are still
// printed where the actions print them.
#ifndef APP_ACTIONS_NOTICE_ACTIONS_H_
#define APP_ACTIONS_NOTICE_ACTIONS_H_

#include <string>
#include <string_view>

#include "app/lang/language_pack.h"
#include "app/state/app_state.h"

namespace app {

// Puts up the notice headed by text key `key` with `detail` (shown as it
// is; may be empty), replacing any notice shown.
void show_notice(const AppState& state, std::string key, std::string detail);

// Takes the notice down; writes nothing when none is shown, so calling it
// after every success costs no re-render.
void clear_notice(const AppState& state);

// Whether a document is open (the document state holds an editor).
bool document_open(const AppState& state);

// An action that needs a document, asked for while none is open: puts up
// the notice headed "no_document", so that it never passes without a word.
void report_no_document(const AppState& state);

// A failed load or open: keeps `failure` as the UI state's load_error (the
// welcome screen shows it) and puts it up as a notice headed "load_failed".
void report_load_failure(const AppState& state, std::string failure);

// The text of `notice` in `lang`: the heading, then ": " and the detail
// when there is one.
std::string notice_text(const Notice& notice, const LanguagePack& lang);

}  // namespace app

#endif  // APP_ACTIONS_NOTICE_ACTIONS_H_
