/*
 * Builds the ribbon anew on each render: Toolbar gathers the document and UI state into one
 * RibbonInputs, then puts the tab bar above the content of the selected tab. The selected tab and
 * the style values live in signals created here, and two effects copy them one way into the UI
 * state. Opening, saving, undo, redo and sharing run as spawned tasks, while print, delete and
 * find are passed to their buttons as plain functions.
 */
#include "app/components/toolbar/toolbar.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/actions/edit_actions.h"
#include "app/actions/view_actions.h"
#include "app/components/toolbar/file_upload_button.h"
#include "app/components/toolbar/page_insert_group.h"
#include "app/components/toolbar/ribbon_inputs.h"
#include "app/components/toolbar/ribbon_tabs.h"
#include "app/actions/startup_file.h"
#include "app/components/toolbar/tab_button.h"
#include "app/components/toolbar/toolbar_commands.h"
#include "app/components/toolbar/toolbar_tasks.h"
#include "app/state/app_props.h"
#include "platform/file_dialog.h"
#include "ui/hooks.h"
#include "ui/task.h"

namespace app {
namespace {

// Each entry serves both as the value of the selected-tab signal and as the language pack's key
// for the caption. Toolbar compares against the same words, so a renamed entry has to be changed
// there as well.
constexpr const char* kTabs[] = {"home", "review", "view", "tools"};

// The style signals, each taken from the UI state's DrawStyle on the first
// render only.
StyleSignals use_style_signals(const AppState& state) {
  // Turns a field getter into an initializer without arguments, so the UI state is read when a
  // signal is created and not each time the ribbon renders.
  auto initial = [&state](auto field) {
    return [&state, field] {
      return state.ui_state.with([&](const UiState& s) { return field(s.draw_style); });
    };
  };
  StyleSignals style;
  style.stroke_color =
      ui::use_signal_with<std::string>(initial([](const DrawStyle& d) { return d.stroke_color; }));
  style.fill_color = ui::use_signal_with<std::optional<std::string>>(
      initial([](const DrawStyle& d) { return d.fill_color; }));
  style.stroke_width =
      ui::use_signal_with<double>(initial([](const DrawStyle& d) { return d.stroke_width; }));
  style.font_family =
      ui::use_signal_with<std::string>(initial([](const DrawStyle& d) { return d.font_family; }));
  style.font_size =
      ui::use_signal_with<double>(initial([](const DrawStyle& d) { return d.font_size; }));
  style.opacity =
      ui::use_signal_with<double>(initial([](const DrawStyle& d) { return d.opacity; }));
  // The text colour has no signal of its own, because copy_style_signals derives it from the
  // stroke colour.
  return style;
}

// Makes the props of an icon-only button for the tab bar. The variant is set after command_props
// returns, so it replaces whatever was chosen there.
ToolbarButtonProps bar_button(const RibbonInputs& in, std::string icon,
                              std::string_view tooltip_key,
                              std::function<void(const AppState&)> fn) {
  ToolbarButtonProps props = command_props(in, std::move(icon), "", tooltip_key, std::move(fn));
  props.variant = ButtonVariant::kGhost;
  return props;
}

void save_as(const AppState& state) {
  std::shared_ptr<platform::FileDialogProvider> dialogs =
      platform::DesktopFileDialogProvider::create();
  // The task holds its own copy of the shared pointer, which keeps the dialog provider alive after
  // this function has returned.
  ui::spawn([state, dialogs] { run_save_as_task(state, *dialogs); });
}

ui::Node tab_bar(const RibbonInputs& in, const ui::Signal<std::string>& ribbon_tab,
                 bool can_undo_now, bool can_redo_now) {
  ui::Callback<std::vector<std::uint8_t>> on_file(
      [state = in.state, prompt = in.unsaved_changes](std::vector<std::uint8_t> bytes) {
        // The file's bytes are moved from the handler into the task and from there into the open
        // call. The lambda is mutable because a captured vector would otherwise be const and could
        // not be moved on.
        ui::spawn([state, prompt, bytes = std::move(bytes)]() mutable {
          run_open_task(state, std::move(bytes), prompt);
        });
      });

  ToolbarButtonProps undo_button =
      bar_button(in, "\u21A9\uFE0F", "undo_tooltip",
                 [](const AppState& s) { ui::spawn([s] { run_undo_task(s); }); });
  // The two history buttons are built ahead of the row because their disabled flag has to be set
  // before they are moved into it.
  undo_button.disabled = !can_undo_now;
  ToolbarButtonProps redo_button =
      bar_button(in, "\u21AA\uFE0F", "redo_tooltip",
                 [](const AppState& s) { ui::spawn([s] { run_redo_task(s); }); });
  redo_button.disabled = !can_redo_now;

  ui::Node left =
      ui::h("div")
          .cls("left-toolbar")
          .child(ui::component(FileUploadButton, FileUploadButtonProps{std::nullopt, on_file}))
          .child(toolbar_button(bar_button(in, "\U0001F4BE", "save_tooltip", save_as)))
          .child(toolbar_button(
              bar_button(in, "\U0001F5A8\uFE0F", "print_tooltip", open_print_dialog)))
          .child(ui::h("div").cls("toolbar-divider"))
          .child(toolbar_button(std::move(undo_button)))
          .child(toolbar_button(std::move(redo_button)))
          .child(toolbar_button(bar_button(in, "\U0001F5D1\uFE0F", "delete_selected_tooltip",
                                           delete_selected_objects)))
          .child(toolbar_button(bar_button(in, "\U0001F50E", "find_tooltip", toggle_find)));

  // The signal starts as "home" and is set only to entries of kTabs, so exactly one tab compares
  // equal and shows as active.
  std::string selected = ribbon_tab.get();
  ui::Node tabs = ui::h("div").cls("tab-buttons-container");
  for (const char* key : kTabs) {
    // Capturing the bare pointer is enough, since the entries of kTabs are string literals and
    // outlive every handler.
    ui::Callback<const ui::Event&> select(
        [ribbon_tab, key](const ui::Event&) { ribbon_tab.set(key); });
    tabs.child(ui::component(
        TabButton, TabButtonProps{selected == key, select, ui::text(in.pack->text(key))}));
  }

  ui::Node right =
      ui::h("div")
          .cls("right-toolbar")
          .child(toolbar_button(bar_button(in, "\u2B50", "share_tooltip", [](const AppState&) {
            // Sharing needs nothing from the application state, so the handler ignores its
            // argument.
            ui::spawn([] { run_share_task(); });
          })));

  return ui::h("div")
      .cls("toolbar-tab-bar")
      .child(std::move(left))
      .child(std::move(tabs))
      .child(std::move(right));
}

}  // namespace

ui::Node Toolbar() {
  // Held by value because the effects and the start-up task capture it and run outside this call.
  AppState state = ui::use_context<AppState>();
  auto ribbon_tab = ui::use_signal(std::string("home"));
  const LanguagePack& pack = current_language(state);

  // The file named on the command line is opened once, after this first
  // render; later renders never look at the arguments again.
  bool& startup_sent = ui::use_hook<bool>([] { return false; });
  // The hook returns a reference to a stored flag, so setting it lasts into later renders. It is
  // set even when there is nothing to open.
  if (!startup_sent) {
    startup_sent = true;
    const AppProps* props = ui::try_use_context<AppProps>();
    // The first entry is the program's name, so a file needs at least two: for {"tarvo-editor",
    // "a.ofd", "b.ofd"} just "a.ofd" is opened. Without AppProps in the context nothing is opened.
    if (props != nullptr && props->args.size() >= 2) {
      ui::spawn([state, arg = props->args[1]] { open_startup_file(state, arg); });
    }
  }

  RibbonInputs in;
  in.state = state;
  in.pack = &pack;
  // The prompt is made on the first render, and later renders hand on the same one.
  in.unsaved_changes = ui::use_hook<UnsavedChangesPrompt>([] { return use_unsaved_changes_prompt(); });
  state.doc_state.with([&in](const DocState& d) {
    in.total_pages = d.page_count;
    in.current_page = d.current_page;
  });
  bool can_undo_now = can_undo(state);
  bool can_redo_now = can_redo(state);
  state.ui_state.with([&in](const UiState& s) {
    in.zoom = s.zoom;
    in.theme = s.theme;
    in.view_mode = s.view_mode;
  });
  // Has to precede the effects, which capture these signals.
  in.style = use_style_signals(state);

  // Effects read only the ribbon's own signals, never the UI state they
  // write, so they do not trigger themselves.
  ui::use_effect([state, style = in.style] {
    state.ui_state.update([&style](UiState& s) { copy_style_signals(style, s.draw_style); });
  });
  // The copy goes one way: the ribbon does not read active_tab, so setting it elsewhere would not
  // switch the tab shown here.
  ui::use_effect([state, ribbon_tab] {
    std::string tab = ribbon_tab.get();
    state.ui_state.update([&tab](UiState& s) { s.active_tab = tab; });
  });

  std::string tab = ribbon_tab.get();
  // "home" has no branch of its own; it is the fallback and shows the page insert group.
  ui::Node content = tab == "review"  ? review_tab(in)
                     : tab == "view"  ? view_tab(in)
                     : tab == "tools" ? tools_tab(in)
                                      : page_insert_group(in);
  return ui::h("div")
      .cls("top-toolbar")
      .child(tab_bar(in, ribbon_tab, can_undo_now, can_redo_now))
      .child(std::move(content));
}

}  // namespace app
