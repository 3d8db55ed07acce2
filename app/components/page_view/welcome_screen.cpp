/*
 * Draws the screen that stands in while no document is open and turns a file picked there into
 * bytes. Each render takes the texts from the current language and the load error from the UI
 * state. A pick travels from the input's change event through the shared reading helper, which
 * ends in either the caller's callback or a load failure reported to the state.
 */
#include "app/components/page_view/welcome_screen.h"

#include <optional>

#include "app/actions/notice_actions.h"
#include "app/actions/view_actions.h"
#include "app/state/app_state.h"
#include "platform/open_with_system.h"
#include "ui/hooks.h"
#include "ui/task.h"

namespace app {

void read_first_selected_file(const ui::Event& change, ui::Callback<std::string> handler,
                              std::function<void()> on_unreadable) {
  // A change event can carry an empty selection, and index 0 below needs a file to exist.
  if (change.data.files.empty()) return;
  ui::read_event_file(change, 0, [handler, on_unreadable](std::optional<std::string> bytes) {
    // The test is on the optional, not on the length: a present but empty string still goes to the
    // handler.
    if (bytes) {
      handler(std::move(*bytes));
    } else if (on_unreadable) {
      // Calling an empty std::function throws std::bad_function_call, hence the check above;
      // without a callback a failed read ends silently.
      on_unreadable();
    }
  });
}

ui::Node WelcomeScreen(const WelcomeScreenProps& props) {
  const AppState& state = ui::use_context<AppState>();
  const LanguagePack& lang = current_language(state);
  ui::Callback<std::string> on_file = props.on_file;
  std::optional<std::string> load_error =
      state.ui_state.with([](const UiState& s) { return s.load_error; });
  ui::Node content = ui::h("div").cls("welcome-content");
  content.child(ui::h("div").cls("welcome-logo").child(ui::h("div").cls("logo-circle").text("OFD")))
      .child(ui::h("h2").cls("welcome-title").text(lang.text("welcome_title")))
      .child(ui::h("p").cls("welcome-subtitle").text(lang.text("welcome_subtitle")));
  // The last file that could not be opened says why, where the user looks.
  // Keyed, so that the elements after it (the file input among them) keep
  // their places when it comes and goes.
  if (load_error) {
    content.child(ui::h("p")
                      .key("welcome-error")
                      .cls("welcome-error")
                      .attr("role", "alert")
                      .text(notice_text(Notice{"load_failed", *load_error}, lang)));
  }
  // Holds its own copy of the state, because the change event fires after this render has
  // returned.
  auto unreadable = [state] { report_load_failure(state, std::string(kUnreadableFile)); };
  // The label's "for" must equal the input's id: clicking the label is what opens the file
  // chooser.
  content
      .child(ui::h("label")
                 .attr("for", "file-upload-input-welcome")
                 .cls("btn-primary welcome-upload-btn")
                 .text(lang.text("open_file_btn")))
      .child(ui::h("input")
                 .attr("type", "file")
                 .attr("accept", ".ofd")
                 .id("file-upload-input-welcome")
                 .cls("hidden-file-input")
                 .on("change", [on_file, unreadable](const ui::Event& e) {
                   read_first_selected_file(e, on_file, unreadable);
                 }))
      .child(ui::h("p").cls("welcome-contact").text(lang.text("contact_us")))
      // The link goes to the system's browser; the window's own web view
      // never navigates away from the editor.
      .child(ui::h("a")
                 .cls("welcome-link")
                 .attr("target", "_blank")
                 .attr("href", kProductSiteUrl)
                 .text(lang.text(kProductSiteText))
                 .on("click", [](const ui::Event&) { platform::open_url(kProductSiteUrl); },
                     ui::Policy::prevent_default()));
  return ui::h("div").cls("welcome-screen").child(std::move(content));
}

}  // namespace app
