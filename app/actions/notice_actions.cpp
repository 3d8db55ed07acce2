/*
 * Puts up, takes down and words the window's notice, which lives in one field of the UI state. The
 * state holds a text key rather than finished words, and notice_text looks the heading up when
 * asked, so the same notice can be worded in either language.
 */
#include "app/actions/notice_actions.h"

#include <utility>

namespace app {

void show_notice(const AppState& state, std::string key, std::string detail) {
  state.ui_state.update([&](UiState& s) { s.notice = Notice{std::move(key), std::move(detail)}; });
}

void clear_notice(const AppState& state) {
  if (!state.ui_state.with([](const UiState& s) { return s.notice.has_value(); })) return;
  state.ui_state.update([](UiState& s) { s.notice.reset(); });
}

bool document_open(const AppState& state) {
  return state.doc_state.with([](const DocState& d) { return d.editor != nullptr; });
}

void report_no_document(const AppState& state) { show_notice(state, "no_document", ""); }

void report_load_failure(const AppState& state, std::string failure) {
  state.ui_state.update([&](UiState& s) {
    // Copied before the next line moves the string away; both fields change in one update.
    s.load_error = failure;
    s.notice = Notice{"load_failed", std::move(failure)};
  });
}

std::string notice_text(const Notice& notice, const LanguagePack& lang) {
  std::string text = lang.text(notice.key);
  if (!notice.detail.empty()) {
    text += ": ";
    text += notice.detail;
  }
  return text;
}

}  // namespace app
