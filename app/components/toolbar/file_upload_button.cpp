/*
 * Builds a label around a hidden file input and turns a chosen file into bytes for the owner's
 * callback. The change handler starts the read, whose continuation either reports the failure or
 * passes the contents on.
 */
#include "app/components/toolbar/file_upload_button.h"

#include "app/actions/notice_actions.h"
#include "app/actions/view_actions.h"
#include "app/components/page_view/welcome_screen.h"
#include "app/state/app_state.h"
#include "ui/event.h"
#include "ui/hooks.h"
#include "ui/task.h"

namespace app {

ui::Node FileUploadButton(const FileUploadButtonProps& props) {
  auto& state = ui::use_context<AppState>();
  const LanguagePack& pack = current_language(state);
  std::string caption = props.label ? *props.label : pack.text("open_file");

  // Copies the callback and the state, so neither handler refers back to the props or the context.
  auto on_change = [on_file = props.on_file, state = state](const ui::Event& event) {
    // Without a file, index 0 below would have nothing to read.
    if (event.data.files.empty()) return;
    ui::read_event_file(event, 0, [on_file, state](std::optional<std::string> bytes) {
      // Only a missing value is a failure; an empty string counts as a successful read.
      if (!bytes) {
        report_load_failure(state, std::string(kUnreadableFile));
        return;
      }
      on_file(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
    });
  };
  return ui::h("label")
      .cls("file-upload-btn")
      .child(ui::h("span").cls("btn-icon").text("\U0001F4C2"))
      .child(ui::h("span").cls("btn-label").text(std::move(caption)))
      .child(ui::h("input")
                 .attr("type", "file")
                 .attr("accept", ".ofd")
                 .cls("hidden-file-input")
                 .on("change", std::move(on_change)));
}

}  // namespace app
