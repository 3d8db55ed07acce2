// The edit actions: each runs one operation of the shared document editor
// under its mutex, then stores a new document-modified stamp (which makes
// the page view draw the current page again). Page actions also keep the
// rendered page list, the page count and the current page in step with the
// document. Each one that succeeds takes the notice down (notice_actions.h);
// each one the editor refuses prints "Edit failed: {}" on standard error and
// puts its failure text up as the notice headed "edit_failed". Each one
// asked for while no document is open puts up the notice headed
// "no_document" (and those with a result fail with "No editor available").
#ifndef APP_ACTIONS_EDIT_ACTIONS_H_
#define APP_ACTIONS_EDIT_ACTIONS_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "app/actions/action_result.h"
#include "app/state/app_state.h"
#include "ofd/model/annotation.h"
#include "ofd/model/content_object.h"

namespace app {

// Deletes the selected objects and annotations of the editor's current page,
// clears the selection, stores a new stamp (also after a refusal, which may
// follow some deletions). Changes nothing without an editor.
void delete_selected_objects(const AppState& state);

// Changes an annotation of the current page; the key "remark" carries the
// new remark. Fails with "No editor available", "锁错误: {}" or "修改批注失败:
// {}".
[[nodiscard]] ActionResult update_annotation(const AppState& state, const std::string& id,
                                             const std::map<std::string, std::string>& parameters);

// Adds an object to the current page. Fails with "No editor available",
// "Lock error: {}" or the editor's error text.
[[nodiscard]] ActionResult add_object(const AppState& state, ofd::ContentObject object);

// Moves and resizes the selected objects by the deltas (millimetres).
// Fails with "No editor available", "Lock error: {}" or the editor's text.
[[nodiscard]] ActionResult update_object_transform(const AppState& state, double dx, double dy,
                                                   double dw, double dh, double fifth);

// Undo and redo: one step of the editor's history, then the history flags
// are refreshed; when the step added or removed a page, the page list is
// rebuilt from the document. Fail with "No editor available", "Lock error:
// {}" or the editor's text.
[[nodiscard]] ActionResult undo(const AppState& state);
[[nodiscard]] ActionResult redo(const AppState& state);

// Adds an annotation to the current page. Fails with "No editor
// available", "锁错误: {}" or "添加批注失败: {}".
[[nodiscard]] ActionResult add_annotation(const AppState& state, ofd::Annotation annotation);

// Deletes the page at `index` through the editor. Only when the editor
// deleted it is the rendered page removed (and returned); the pages after
// it are renumbered, the current page stays in range and the selection is
// emptied. An index past the end, no editor or a refusal (with its notice)
// change nothing.
std::optional<RenderedPage> delete_page(const AppState& state, std::uint64_t index);

// Success of a save: one line naming what the package could not carry over
// (files its references name outside the package), empty when it carried
// over everything. The window shows a non-empty one as a notice.
using SaveResult = std::expected<std::string, std::string>;

// Writes the open document as a package to `path` (native bytes). Success
// prints "Document saved successfully. {}" and clears `modified`; what the
// package could not carry over is put up as a notice headed "save_success",
// else the notice is taken down. Fails with "No editor available", "Lock
// error: {}" or the writer's error text, also printed as "Failed to save
// document: {}" on standard error and put up as a "save_failed" notice (the
// first as the "no_document" one).
[[nodiscard]] SaveResult save_document(const AppState& state, const std::string& path);

// Appends a blank 210 x 297 mm page, rendered at once. Does nothing without
// an editor or when the editor refuses (with its notice).
void add_page(const AppState& state);

// Shows page `index` (the editor's current page follows, the selection is
// emptied). An index out of range is ignored. Fails with "No editor
// available" when no document is open.
[[nodiscard]] ActionResult go_to_page(const AppState& state, std::uint64_t index);

// Whether the editor has something to undo / redo; false without an editor.
bool can_undo(const AppState& state);
bool can_redo(const AppState& state);

}  // namespace app

#endif  // APP_ACTIONS_EDIT_ACTIONS_H_
