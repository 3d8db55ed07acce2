#include "app/components/dialogs/common_dialog.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/actions/document_actions.h"
#include "app/actions/document_read.h"
#include "app/actions/edit_actions.h"
#include "app/actions/selection_actions.h"
#include "app/components/dialogs/page_text_search.h"
#include "app/components/dialogs/print_dialog.h"
#include "app/components/dialogs/search_dialog.h"
#include "app/components/dialogs/search_navigation.h"
#include "app/components/dialogs/unsaved_changes.h"
#include "app/state/app_state.h"
#include "ofd/document/ofd_document.h"
#include "ofd/editor/document_editor.h"
#include "ui/close_guard.h"
#include "ui/hooks.h"
#include "ui/task.h"

namespace app {
namespace {

using ResultsSignal = ui::Signal<std::vector<SearchResult>>;
using IndexSignal = ui::Signal<std::size_t>;

// The hits of `query` on page `page_index` of the open document; none
// without a document or such a page. The editor is locked for this page only.
std::vector<SearchResult> search_current_page(const AppState& state, std::uint64_t page_index,
                                              const std::string& query) {
  EditorHandle editor = state.doc_state.peek().editor;
  if (!editor) return {};
  // Read through the const document: a page handed out changeable is
  // compared with its part again at save.
  return read_open_document(editor, [&](const ofd::OfdDocument& document) -> std::vector<SearchResult> {
    const ofd::Page* page = document.page(page_index);
    if (page == nullptr) return {};
    return search_page_text(page_index, *page, query);
  });
}

// Shows the hit's page and selects what holds it.
void show_result(const AppState& state, const SearchResult& hit) {
  (void)go_to_page(state, hit.page_index);  // without a document there is nothing to show
  if (hit.kind == SelectionItemType::kText) {
    select_object(state, hit.id, false);
  } else if (hit.kind == SelectionItemType::kAnnotation) {
    select_annotation(state, hit.id, false);
  }
}

void step(const AppState& state, ResultsSignal results, IndexSignal index, bool forward) {
  const std::vector<SearchResult>& hits = results.peek();
  if (hits.empty()) return;
  const std::size_t n = hits.size();
  const std::size_t next = forward ? next_result_index(index.peek(), n) : previous_result_index(index.peek(), n);
  index.set(next);
  const SearchResult hit = results.peek()[next];
  show_result(state, hit);
}

// The SVG markup of each page in page order, empty for a page not rendered.
std::vector<std::string> page_pictures(const std::vector<RenderedPage>& pages) {
  std::vector<std::string> out;
  out.reserve(pages.size());
  for (const RenderedPage& p : pages) out.push_back(p.content.value_or(std::string()));
  return out;
}

// What one confirmed print hands to the provider.
struct PrintJob {
  std::vector<std::string> pages;
  platform::PrintSettings settings;
  std::uint64_t current_page = 0;
};

// The print task: a failure is reported on standard error only.
void print(platform::PrintProvider& provider, const PrintJob& job) {
  auto printed = provider.print_pages(job.pages, job.settings, "OFD Document", job.current_page);
  if (!printed) std::fputs(fmt::format("打印失败: {}\n", printed.error().display()).c_str(), stderr);
}

}  // namespace

ui::Node CommonDialog() {
  auto& state = ui::use_context<AppState>();
  auto results = ui::use_signal(std::vector<SearchResult>{});
  auto index = ui::use_signal<std::size_t>(0);
  auto& provider = ui::use_hook<std::shared_ptr<platform::PrintProvider>>([] {
    if (auto* service = ui::try_use_context<PrintService>(); service && service->provider) return service->provider;
    return std::shared_ptr<platform::PrintProvider>(platform::DesktopPrintProvider::create());
  });
  // Unsaved changes are not lost to a close of the window: the user is
  // asked first.
  const auto& prompt = ui::use_hook<UnsavedChangesPrompt>([] { return use_unsaved_changes_prompt(); });
  ui::use_close_guard([state = state, prompt] { return settle_unsaved_changes(state, prompt); });

  const std::uint64_t current_page = state.doc_state.with([](const DocState& d) { return d.current_page; });
  const std::size_t total_pages = state.doc_state.with([](const DocState& d) { return d.pages.size(); });
  const auto [print_open, search_open] =
      state.ui_state.with([](const UiState& s) { return std::pair(s.print_dialog_open, s.search_dialog_open); });
  const std::vector<SearchResult> hits = results.get();
  const std::size_t current_index = index.get();

  // The confirm handler runs in the print dialog's scope, which goes away
  // with the dialog, and every task of a scope goes with it. So the handler
  // only queues the job and closes the dialog; the host's effect, which
  // runs once the dialog is gone, starts the print task in the host's scope.
  auto& print_jobs = ui::use_hook<std::shared_ptr<std::vector<PrintJob>>>(
      [] { return std::make_shared<std::vector<PrintJob>>(); });
  ui::use_effect([state, jobs = print_jobs, provider = provider] {
    (void)state.ui_state.with([](const UiState& s) { return s.print_dialog_open; });
    for (PrintJob& job : std::exchange(*jobs, {})) {
      ui::spawn([provider, job = std::move(job)] { print(*provider, job); });
    }
  });

  ui::Node print_slot;
  if (print_open) {
    auto on_confirm = ui::Callback<platform::PrintSettings>(
        [state, current_page, jobs = print_jobs](platform::PrintSettings settings) {
          // The pages are read when printing is confirmed, not copied on
          // every render; no write can come between the two. Pages not
          // shown yet are drawn first: printing needs every one.
          const std::size_t count = state.doc_state.with([](const DocState& d) { return d.pages.size(); });
          std::vector<std::size_t> all(count);
          for (std::size_t i = 0; i < count; ++i) all[i] = i;
          draw_pages(state, all);
          auto pages = state.doc_state.with([](const DocState& d) { return page_pictures(d.pages); });
          jobs->push_back(PrintJob{std::move(pages), std::move(settings), current_page});
          state.ui_state.update([](UiState& s) { s.print_dialog_open = false; });
        });
    auto on_close = ui::Callback<>([state] { state.ui_state.update([](UiState& s) { s.print_dialog_open = false; }); });
    print_slot = ui::component(PrintDialog, PrintDialogProps{on_confirm, on_close, total_pages, current_page});
  }

  ui::Node search_slot;
  if (search_open) {
    auto on_search = ui::Callback<std::string>([state, current_page, results, index](std::string query) {
      std::vector<SearchResult> found = search_current_page(state, current_page, query);
      results.set(found);
      index.set(0);
      if (!found.empty()) show_result(state, found.front());
    });
    auto on_prev = ui::Callback<>([state, results, index] { step(state, results, index, false); });
    auto on_next = ui::Callback<>([state, results, index] { step(state, results, index, true); });
    auto on_close = ui::Callback<>([state] { state.ui_state.update([](UiState& s) { s.search_dialog_open = false; }); });
    search_slot = ui::component(SearchDialog, SearchDialogProps{hits, on_search, on_prev, on_next, on_close,
                                                                hits.size(), current_index, std::nullopt});
  }

  return ui::fragment({std::move(print_slot), std::move(search_slot)});
}

}  // namespace app
