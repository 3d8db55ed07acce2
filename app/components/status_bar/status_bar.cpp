/*
 * Builds the bar from the page position, zoom, notice and language found in the state at render
 * time. The page and zoom buttons call action functions on a copied state handle, and the changed
 * state brings the new texts. The association button stands apart: it spawns a task that reports
 * its outcome on stdout or stderr, and the bar itself shows nothing of it.
 */
#include "app/components/status_bar/status_bar.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "app/actions/edit_actions.h"
#include "app/actions/notice_actions.h"
#include "app/actions/view_actions.h"
#include "app/assets/window_icon.h"
#include "app/components/page_indicator.h"
#include "app/state/app_state.h"
#include "platform/file_association.h"
#include "ui/event.h"
#include "ui/hooks.h"
#include "ui/task.h"

namespace app {
namespace {

// Runs the registration and reports it as one line; the platform layer
// succeeds only when the system then names this program as the handler.
void register_and_report(const std::function<ofd::Status()>& run) {
  // `run` is tested first because calling an empty std::function throws.
  ofd::Status status = run ? run() : platform::register_file_association(embedded_icon_png());
  if (status) {
    std::puts("OFD association registered successfully");
    // Flushed at once, since stdout that is not a terminal is usually buffered and the line could
    // wait there for long.
    std::fflush(stdout);
  } else {
    std::fprintf(stderr, "Failed to register OFD association: %s\n",
                 status.error().display().c_str());
  }
}

ui::Node button(std::string cls, std::string label, ui::Handler on_click) {
  return ui::h("button").cls(std::move(cls)).text(std::move(label)).on("click", std::move(on_click));
}

}  // namespace

std::string zoom_text(double zoom) {
  std::uint32_t percent = 0;
  // The range is checked before the cast, because converting a double that the integer type cannot
  // hold is undefined. NaN fails both comparisons and keeps the initial 0; 99.9 becomes 99, and
  // 1e12 becomes 4294967295.
  if (zoom >= static_cast<double>(std::numeric_limits<std::uint32_t>::max())) {
    percent = std::numeric_limits<std::uint32_t>::max();
  } else if (zoom > 0) {
    percent = static_cast<std::uint32_t>(zoom);
  }
  return fmt::format("{}%", percent);
}

ui::Node StatusBar() {
  auto& state = ui::use_context<AppState>();
  const LanguagePack& lang = current_language(state);
  // Page and count are read in one call, so that the pair belongs to the same state.
  auto [current, total] = state.doc_state.with(
      [](const DocState& d) { return std::pair(d.current_page, d.page_count); });
  auto [zoom, notice] =
      state.ui_state.with([](const UiState& s) { return std::pair(s.zoom, s.notice); });
  AssociationRegistrar* registrar = ui::try_use_context<AssociationRegistrar>();
  // The function is copied out of the context, so the click handler holds no pointer to the
  // registrar.
  std::function<ofd::Status()> run_registration = registrar ? registrar->run : nullptr;
  // The handlers capture this copy instead of the reference; it still reaches the signals the bar
  // is drawn from.
  AppState handle = state;

  ui::Node previous = button("nav-button", lang.text("previous_page"), [handle, current](const ui::Event&) {
    // Repeats the condition behind `disabled`, so that a click that arrives all the same asks for
    // no page before the first.
    if (current > 0) (void)go_to_page(handle, current - 1);
  });
  previous.flag("disabled", current == 0);
  ui::Node next = button("nav-button", lang.text("next_page"), [handle, current, total](const ui::Event&) {
    // Adding to `current` avoids taking 1 from a total of 0: without a document 1 < 0 fails and
    // nothing happens.
    if (current + 1 < total) (void)go_to_page(handle, current + 1);
  });
  next.flag("disabled", current + 1 >= total);

  ui::Node bar = ui::h("div");
  bar.cls("status-bar-wrapper");
  // While no page is shown the welcome screen says why a load failed; every
  // other notice is shown here, also those of actions that found no
  // document open. Keyed, so the bar's other elements keep their places
  // when it comes and goes.
  if (notice && !(total == 0 && notice->key == "load_failed")) {
    std::string text = notice_text(*notice, lang);
    bar.child(ui::h("div")
                  .key("status-notice")
                  .cls("status-notice")
                  .attr("role", "alert")
                  .attr("title", text)
                  .text("\u26A0 " + text));
  }
  // Both page buttons are moved into the tree here, so their flags have to be set before this.
  return bar
      .child(std::move(previous))
      .child(ui::h("div").cls("page-indicator").text(page_indicator_text(current, total)))
      .child(std::move(next))
      .child(ui::h("div").cls("link-container").child(
          ui::h("a")
              .attr("href", std::string(kStatusBarSiteUrl))
              .attr("target", "_blank")
              .text(lang.text(kStatusBarSiteText))))
      .child(button("zoom-button", lang.text("zoom_out"), [handle](const ui::Event&) { zoom_out(handle); }))
      .child(ui::h("div").cls("zoom-display").text(zoom_text(zoom)))
      .child(button("zoom-button", lang.text("zoom_in"), [handle](const ui::Event&) { zoom_in(handle); }))
      .child(button("zoom-reset-button", lang.text("zoom_reset"),
                    [handle](const ui::Event&) { reset_zoom(handle); }))
      .child(button("ofd-link-button", lang.text("ofd_link"), [run_registration](const ui::Event&) {
        // The task takes its own copy of the function, as it may outlast the handler's call.
        ui::spawn([run_registration] { register_and_report(run_registration); });
      }));
}

}  // namespace app
