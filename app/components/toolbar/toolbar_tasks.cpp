/*
 * Carries out the ribbon's commands in free functions that keep nothing between calls: the state,
 * the prompt, the dialogs and the command runner come in as arguments. Open settles unsaved
 * changes before it loads, and save-as gets a path before it writes. A refusal at the first step
 * returns at once, so a cancel reaches neither the load nor the write.
 */
#include "app/components/toolbar/toolbar_tasks.h"

#include <fmt/format.h>

#include <cstdio>
#include <optional>
#include <utility>

#include "app/actions/document_actions.h"
#include "app/actions/edit_actions.h"
#include "app/actions/notice_actions.h"
#include "app/components/file_filters.h"
#include "platform/open_with_system.h"

namespace app {
namespace {

void print_line(std::FILE* stream, std::string_view text) {
  fmt::print(stream, "{}\n", text);
  // Standard output is buffered when it is not a terminal; without the flush a line could show up
  // late, after later lines on standard error.
  std::fflush(stream);
}

}  // namespace

void run_open_task(const AppState& state, std::vector<std::uint8_t> bytes,
                   const UnsavedChangesPrompt& prompt) {
  if (!settle_unsaved_changes(state, prompt)) {
    print_line(stdout, "Open cancelled");
    return;
  }
  ActionResult loaded = load_document(state, std::nullopt, std::move(bytes));
  if (loaded) {
    print_line(stdout, "Load success");
  } else {
    print_line(stderr, fmt::format("Load failed: {}", loaded.error()));
  }
}

std::string suggested_save_name(std::string_view title) {
  std::string name(title);
  for (char& c : name) {
    // Where char is signed, the UTF-8 bytes from 0x80 up are negative and would pass the "< 0x20"
    // test, turning a Chinese title into underscores.
    auto u = static_cast<unsigned char>(c);
    if (c == '/' || u < 0x20 || u == 0x7F) c = '_';
  }
  return name + ".ofd";
}

bool run_save_as_task(const AppState& state, platform::FileDialogProvider& dialogs) {
  // Nothing to save: no dialog to choose a file that would stay empty.
  if (!document_open(state)) {
    print_line(stderr, "Save failed: No editor available");
    report_no_document(state);
    return false;
  }
  std::string title = state.doc_state.with([](const DocState& d) { return d.summary.title; });
  auto chosen = dialogs.save_file(suggested_save_name(title), {}, ofd_file_filters());
  // The answer has two layers: an error means the dialog failed, a value holding no path means the
  // user cancelled.
  if (!chosen) {
    print_line(stderr, fmt::format("Dialog error: {}", chosen.error().display()));
    return false;
  }
  if (!chosen->has_value()) {
    print_line(stdout, "Save cancelled");
    return false;
  }
  SaveResult saved = save_document(state, (*chosen)->native());
  if (!saved) print_line(stderr, fmt::format("Save failed: {}", saved.error()));
  return saved.has_value();
}

void run_undo_task(const AppState& state) { (void)undo(state); }

void run_redo_task(const AppState& state) { (void)redo(state); }

void run_share_task(platform::CommandRunner& runner) {
  platform::open_url(kProductWebPage, runner);
  print_line(stdout, "Share file functionality triggered");
}

void run_export_task() { print_line(stdout, "Export functionality triggered"); }

}  // namespace app
