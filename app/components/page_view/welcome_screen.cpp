#include "app/components/page_view/welcome_screen.h"

#include <optional>

#include "app/actions/view_actions.h"
#include "app/state/app_state.h"
#include "platform/open_with_system.h"
#include "ui/hooks.h"
#include "ui/task.h"

namespace app {

void read_first_selected_file(const ui::Event& change, ui::Callback<std::string> handler) {
  if (change.data.files.empty()) return;
  ui::read_event_file(change, 0, [handler](std::optional<std::string> bytes) {
    if (bytes) handler(std::move(*bytes));
  });
}

ui::Node WelcomeScreen(const WelcomeScreenProps& props) {
  const LanguagePack& lang = current_language(ui::use_context<AppState>());
  ui::Callback<std::string> on_file = props.on_file;
  return ui::h("div").cls("welcome-screen").child(
      ui::h("div")
          .cls("welcome-content")
          .child(ui::h("div").cls("welcome-logo").child(ui::h("div").cls("logo-circle").text("OFD")))
          .child(ui::h("h2").cls("welcome-title").text(lang.text("welcome_title")))
          .child(ui::h("p").cls("welcome-subtitle").text(lang.text("welcome_subtitle")))
          .child(ui::h("label")
                     .attr("for", "file-upload-input-welcome")
                     .cls("btn-primary welcome-upload-btn")
                     .text(lang.text("open_file_btn")))
          .child(ui::h("input")
                     .attr("type", "file")
                     .attr("accept", ".ofd")
                     .id("file-upload-input-welcome")
                     .cls("hidden-file-input")
                     .on("change", [on_file](const ui::Event& e) { read_first_selected_file(e, on_file); }))
          .child(ui::h("p").cls("welcome-contact").text(lang.text("contact_us")))
          // The link goes to the system's browser; the window's own web view
          // never navigates away from the editor.
          .child(ui::h("a")
                     .cls("welcome-link")
                     .attr("target", "_blank")
                     .attr("href", kProductSiteUrl)
                     .text(lang.text(kProductSiteText))
                     .on("click", [](const ui::Event&) { platform::open_url(kProductSiteUrl); },
                         ui::Policy::prevent_default())));
}

}  // namespace app
