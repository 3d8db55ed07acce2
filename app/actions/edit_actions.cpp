#include "app/actions/edit_actions.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "app/actions/document_actions.h"
#include "app/actions/internal/engine.h"
#include "app/actions/notice_actions.h"
#include "app/actions/selection_actions.h"
#include "ofd/content_ops/page_ops.h"
#include "ofd/document/debug_text.h"
#include "ofd/document/save_package.h"

namespace app {
namespace {

constexpr std::string_view kNoEditor = "No editor available";
constexpr double kNewPageWidth = 210.0;
constexpr double kNewPageHeight = 297.0;

struct EditorRef {
  EditorHandle handle;
  std::uint64_t current_page = 0;
};

std::optional<EditorRef> editor_ref(const AppState& state) {
  return state.doc_state.with([](const DocState& d) -> std::optional<EditorRef> {
    if (!d.editor) return std::nullopt;
    return EditorRef{d.editor, d.current_page};
  });
}

// std::mutex cannot be poisoned; a lock can still fail in the system, and
// that failure is reported with the action's lock text.
std::expected<std::unique_lock<std::mutex>, std::string> lock_editor(SharedEditor& editor,
                                                                     std::string_view prefix) {
  try {
    return std::unique_lock<std::mutex>(editor.mutex);
  } catch (const std::system_error& e) {
    return std::unexpected(fmt::format("{}{}", prefix, e.what()));
  }
}

// After a successful edit: a new stamp, and the notice of an earlier
// failure goes.
void stamp(const AppState& state) {
  state.doc_state.update([](DocState& d) { mark_document_changed(d); });
  clear_notice(state);
}

// An action that needs a document, with none open: the notice says so, and
// the caller gets the action's own text.
ActionResult no_editor(const AppState& state) {
  report_no_document(state);
  return std::unexpected(std::string(kNoEditor));
}

// A failed edit: printed on standard error and put up as the notice
// headed "edit_failed", so that no edit fails without a word in the window.
ActionResult edit_failed(const AppState& state, std::string text) {
  std::fprintf(stderr, "Edit failed: %s\n", text.c_str());
  std::fflush(stderr);
  show_notice(state, "edit_failed", text);
  return std::unexpected(std::move(text));
}

// A rendered page's id and index follow its position.
void renumber(std::vector<RenderedPage>& pages) {
  for (std::size_t i = 0; i < pages.size(); ++i) {
    bool added = pages[i].id.starts_with("page_");
    pages[i].id = added ? fmt::format("page_{}", i + 1) : fmt::format("page{}", i + 1);
    pages[i].index = i;
  }
}

// The document's page identifiers, by position.
std::vector<std::string> document_page_ids(ofd::DocumentEditor& editor) {
  std::vector<std::string> ids;
  for (const ofd::Page& p : internal::editor_document(editor).pages()) ids.push_back(p.id);
  return ids;
}

// After a step that added or removed a page, the page list, the count and
// the current page are taken from the document again; the editor's current
// page follows. A page command moves whole pages, so a page that was in the
// list before (`ids_before`: the document's page identifiers then) keeps its
// drawing at its new place; only pages new to the list wait to be drawn
// when shown. Returns whether anything changed. The editor is locked.
bool sync_pages_with_document(const AppState& state, ofd::DocumentEditor& editor,
                              const std::vector<std::string>& ids_before) {
  const ofd::OfdDocument& document = internal::editor_document(editor);
  std::size_t count = document.page_count();
  std::size_t shown = state.doc_state.with([](const DocState& d) { return d.pages.size(); });
  if (count == shown) return false;
  std::vector<RenderedPage> before = state.doc_state.with([](const DocState& d) { return d.pages; });
  std::vector<RenderedPage> pages;
  pages.reserve(count);
  for (std::size_t j = 0; j < count; ++j) {
    const std::string& id = document.pages()[j].id;
    std::size_t i = 0;
    while (i < ids_before.size() && ids_before[i] != id) ++i;
    if (i < ids_before.size() && i < before.size()) {
      pages.push_back(std::move(before[i]));
    } else {
      pages.push_back(page_not_drawn(j, document));
    }
  }
  renumber(pages);
  std::uint64_t current = 0;
  state.doc_state.update([&](DocState& d) {
    d.pages = std::move(pages);
    d.page_count = d.pages.size();
    if (d.current_page >= d.pages.size()) d.current_page = d.pages.empty() ? 0 : d.pages.size() - 1;
    current = d.current_page;
  });
  internal::editor_set_current_page(editor, current);
  clear_selection_lists(state);
  return true;
}

// The identifier of a new page: the template with the page count, the
// number stepped up while the document already has a page of that id.
std::string new_page_id(const ofd::OfdDocument& document, const std::string& title,
                        std::size_t n) {
  for (std::size_t k = n;; ++k) {
    std::string id = fmt::format("OFD_{}_PAGE_{}", title, k);
    bool taken = false;
    for (const ofd::Page& p : document.pages()) taken = taken || p.id == id;
    if (!taken) return id;
  }
}

enum class HistoryStep { kUndo, kRedo };

ActionResult history_step(const AppState& state, HistoryStep step) {
  auto ref = editor_ref(state);
  if (!ref) return no_editor(state);
  auto lock = lock_editor(*ref->handle, "Lock error: ");
  if (!lock) return edit_failed(state, lock.error());
  ofd::DocumentEditor& editor = *ref->handle->editor;
  const std::vector<std::string> ids_before = document_page_ids(editor);
  auto done = step == HistoryStep::kUndo ? internal::editor_undo(editor)
                                         : internal::editor_redo(editor);
  if (!done) {
    // A step that fails leaves the history: the buttons follow.
    state.history_state.set(
        HistoryState{internal::editor_can_undo(editor), internal::editor_can_redo(editor)});
    return edit_failed(state, done.error());
  }
  stamp(state);
  state.history_state.set(
      HistoryState{internal::editor_can_undo(editor), internal::editor_can_redo(editor)});
  sync_pages_with_document(state, editor, ids_before);
  return {};
}

}  // namespace

void delete_selected_objects(const AppState& state) {
  auto ref = editor_ref(state);
  if (!ref) {
    report_no_document(state);
    return;
  }
  auto lock = lock_editor(*ref->handle, "Lock error: ");
  if (!lock) {
    static_cast<void>(edit_failed(state, lock.error()));
    return;
  }
  auto done = internal::editor_delete_selection(*ref->handle->editor);
  lock->unlock();
  clear_selection(state);
  // What was deleted before a refusal stays deleted, so the page is drawn
  // again either way.
  state.doc_state.update([](DocState& d) { mark_document_changed(d); });
  if (done) {
    clear_notice(state);
  } else {
    static_cast<void>(edit_failed(state, done.error()));
  }
}

ActionResult update_annotation(const AppState& state, const std::string& id,
                               const std::map<std::string, std::string>& parameters) {
  auto ref = editor_ref(state);
  if (!ref) return no_editor(state);
  std::string map_text = "{";
  for (const auto& [key, value] : parameters) {
    if (map_text.size() > 1) map_text += ", ";
    map_text += ofd::debug_quoted(key) + ": " + ofd::debug_quoted(value);
  }
  map_text += "}";
  fmt::print("update annotation to page {}\n", map_text);
  std::fflush(stdout);
  auto lock = lock_editor(*ref->handle, "锁错误: ");
  if (!lock) return edit_failed(state, lock.error());
  auto done = internal::editor_update_annotation(*ref->handle->editor, ref->current_page, id,
                                                 parameters);
  if (!done) return edit_failed(state, fmt::format("修改批注失败: {}", done.error()));
  stamp(state);
  return {};
}

ActionResult add_object(const AppState& state, ofd::ContentObject object) {
  auto ref = editor_ref(state);
  if (!ref) return no_editor(state);
  auto lock = lock_editor(*ref->handle, "Lock error: ");
  if (!lock) return edit_failed(state, lock.error());
  auto done = internal::editor_add_object(*ref->handle->editor, ref->current_page,
                                          std::move(object));
  if (!done) return edit_failed(state, done.error());
  stamp(state);
  return {};
}

ActionResult update_object_transform(const AppState& state, double dx, double dy, double dw,
                                     double dh, double fifth) {
  auto ref = editor_ref(state);
  if (!ref) return no_editor(state);
  auto lock = lock_editor(*ref->handle, "Lock error: ");
  if (!lock) return edit_failed(state, lock.error());
  fmt::print("update_object_transform\n");
  std::fflush(stdout);
  auto done = internal::editor_adjust_selection(*ref->handle->editor, dx, dy, dw, dh, fifth);
  if (!done) {
    fmt::print("error update_object_transform\n");
    std::fflush(stdout);
    return edit_failed(state, done.error());
  }
  stamp(state);
  return {};
}

ActionResult undo(const AppState& state) { return history_step(state, HistoryStep::kUndo); }

ActionResult redo(const AppState& state) { return history_step(state, HistoryStep::kRedo); }

ActionResult add_annotation(const AppState& state, ofd::Annotation annotation) {
  auto ref = editor_ref(state);
  if (!ref) return no_editor(state);
  fmt::print("Adding annotation to page {}\n", internal::annotation_debug_text(annotation));
  std::fflush(stdout);
  auto lock = lock_editor(*ref->handle, "锁错误: ");
  if (!lock) return edit_failed(state, lock.error());
  auto done = internal::editor_add_annotation(*ref->handle->editor, ref->current_page,
                                              std::move(annotation));
  if (!done) return edit_failed(state, fmt::format("添加批注失败: {}", done.error()));
  stamp(state);
  return {};
}

std::optional<RenderedPage> delete_page(const AppState& state, std::uint64_t index) {
  auto ref = editor_ref(state);
  if (!ref) {
    report_no_document(state);
    return std::nullopt;
  }
  std::size_t shown = state.doc_state.with([](const DocState& d) { return d.pages.size(); });
  if (index >= shown) return std::nullopt;
  std::lock_guard lock(ref->handle->mutex);
  ofd::DocumentEditor& editor = *ref->handle->editor;
  if (auto done = internal::editor_delete_page(editor, index); !done) {
    static_cast<void>(edit_failed(state, done.error()));
    return std::nullopt;
  }

  std::optional<RenderedPage> removed;
  std::uint64_t current = 0;
  state.doc_state.update([&](DocState& d) {
    if (index >= d.pages.size()) return;
    removed = std::move(d.pages[index]);
    d.pages.erase(d.pages.begin() + static_cast<std::ptrdiff_t>(index));
    renumber(d.pages);
    d.page_count = d.pages.size();
    if (d.current_page >= d.pages.size()) d.current_page = d.pages.empty() ? 0 : d.pages.size() - 1;
    current = d.current_page;
    mark_document_changed(d);
  });
  clear_notice(state);
  internal::editor_set_current_page(editor, current);
  clear_selection_lists(state);
  return removed;
}

SaveResult save_document(const AppState& state, const std::string& path) {
  auto fail = [&state](std::string text) -> SaveResult {
    std::fprintf(stderr, "Failed to save document: %s\n", text.c_str());
    show_notice(state, "save_failed", text);
    return std::unexpected(std::move(text));
  };
  auto ref = editor_ref(state);
  if (!ref) {
    std::fprintf(stderr, "Failed to save document: %s\n", std::string(kNoEditor).c_str());
    report_no_document(state);
    return std::unexpected(std::string(kNoEditor));
  }
  auto lock = lock_editor(*ref->handle, "Lock error: ");
  if (!lock) return fail(lock.error());
  // The path's bytes are the file system's own; no conversion on the way.
  auto saved = ofd::save_package(internal::editor_document(*ref->handle->editor),
                                 std::filesystem::path(path));
  if (!saved) return fail(saved.error().display());
  fmt::print("Document saved successfully. {}\n", path);
  std::fflush(stdout);
  // What the user sees is now on disk: closing the window or opening
  // another document need not ask about it.
  state.doc_state.update([](DocState& d) { d.modified = false; });
  // What the package could not carry over stays up as the notice.
  std::string summary = saved->summary();
  if (summary.empty()) {
    clear_notice(state);
  } else {
    show_notice(state, "save_success", summary);
  }
  return summary;
}

void add_page(const AppState& state) {
  auto ref = editor_ref(state);
  if (!ref) {
    report_no_document(state);
    return;
  }
  std::string title = state.doc_state.with([](const DocState& d) { return d.summary.title; });
  std::lock_guard lock(ref->handle->mutex);
  ofd::DocumentEditor& editor = *ref->handle->editor;
  const ofd::OfdDocument& document = internal::editor_document(editor);
  const std::vector<std::string> ids_before = document_page_ids(editor);
  std::size_t n = state.doc_state.with([](const DocState& d) { return d.pages.size(); });
  std::string id = new_page_id(document, title, n);
  if (auto done = internal::editor_add_page(editor, ofd::new_page(id, kNewPageWidth, kNewPageHeight)); !done) {
    static_cast<void>(edit_failed(state, done.error()));
    return;
  }

  // The usual case: the page went to the end. Render it now, so the page
  // view and the thumbnails have it at once.
  std::size_t count = document.page_count();
  const ofd::Page* last = count > 0 ? document.page(count - 1) : nullptr;
  if (count == n + 1 && last != nullptr && last->id == id) {
    auto rendered = render_page(n, document, app_render_config());
    RenderedPage page;
    if (rendered) {
      page = std::move(*rendered);
    } else {
      std::fprintf(stderr, "%s\n", rendered.error().c_str());
      page.index = n;
      page.width = kNewPageWidth;
      page.height = kNewPageHeight;
    }
    page.id = fmt::format("page_{}", n + 1);
    state.doc_state.update([&](DocState& d) {
      d.pages.push_back(std::move(page));
      d.page_count = d.pages.size();
      mark_document_changed(d);
    });
    clear_notice(state);
    return;
  }
  sync_pages_with_document(state, editor, ids_before);
  stamp(state);
}

ActionResult go_to_page(const AppState& state, std::uint64_t index) {
  bool in_range = false;
  state.doc_state.update([&](DocState& d) {
    in_range = index < d.pages.size();
    if (in_range) d.current_page = index;
  });
  auto ref = editor_ref(state);
  if (!ref) return no_editor(state);
  if (!in_range) return {};
  {
    std::lock_guard lock(ref->handle->mutex);
    internal::editor_set_current_page(*ref->handle->editor, index);
  }
  clear_selection_lists(state);
  clear_notice(state);
  return {};
}

bool can_undo(const AppState& state) {
  auto ref = editor_ref(state);
  if (!ref) return false;
  auto lock = lock_editor(*ref->handle, "");
  return lock && internal::editor_can_undo(*ref->handle->editor);
}

bool can_redo(const AppState& state) {
  auto ref = editor_ref(state);
  if (!ref) return false;
  auto lock = lock_editor(*ref->handle, "");
  return lock && internal::editor_can_redo(*ref->handle->editor);
}

}  // namespace app
