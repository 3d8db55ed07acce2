// The load and render actions: the bytes of an .ofd file become the
// document state (summary, one rendered SVG page per document page, a new
// editor), and one page of an open document becomes a RenderedPage.
//
// Both run to the end on the UI thread without waiting on anything; callers
// that must keep the window responsive start them from a task.
#ifndef APP_ACTIONS_DOCUMENT_ACTIONS_H_
#define APP_ACTIONS_DOCUMENT_ACTIONS_H_

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "app/actions/action_result.h"
#include "app/state/app_state.h"
#include "ofd/document/ofd_document.h"
#include "ofd/render/render_config.h"

namespace app {

// Every page the application shows is rendered with these settings: SVG at
// 96 dpi, scale 1, white background, no templates, annotations drawn.
ofd::RenderConfig app_render_config();

// Renders page `index` of `document`. Fails with "Failed to create SVG
// backend: {}", "Failed to render page {}: {}", "Failed to get SVG output:
// {}", "Failed to convert SVG to string: {}", or (for an index without a
// page or a page box that is not four numbers) "Failed to render page {}: {}"
// with the reason.
[[nodiscard]] std::expected<RenderedPage, std::string> render_page(
    std::size_t index, const ofd::OfdDocument& document, const ofd::RenderConfig& config);

// Page `index` as the state holds it before it is drawn: its id, index and
// size (from the page's box, or the document's default page area for a page
// not read yet), no text and no content, which the page view and the
// thumbnails show as "loading".
RenderedPage page_not_drawn(std::size_t index, const ofd::OfdDocument& document);

// Opens the package in `bytes`, draws its first page and replaces the open
// document at once: summary, pages (the first drawn, the others not drawn
// yet: see page_not_drawn), page count, current page 0, not modified,
// `file_path` (the native path bytes, or absent for a picked file), a new
// editor and the local user identity; zoom becomes 100 and the selection
// lists are emptied, the load error and the notice cleared. The stamp keeps
// its value. Fails with "Failed to parse OFD document: {}", leaving the
// document as it was; the failure is printed as "Failed to load document:
// {}" on standard error and reported in the window (report_load_failure).
// A page that cannot be drawn (a damaged or missing part) is one page: the
// first is marked failed at once (RenderedPage::failed_stamp), a later one
// when it is drawn, and each is printed on standard error.
//
// Pages are read and drawn when they are shown: the page view, the
// thumbnails scrolled into view, printing and search ask for them through
// draw_pages (at once) or request_pages (on the worker threads).
[[nodiscard]] ActionResult load_document(const AppState& state,
                                         std::optional<std::string> file_path,
                                         std::vector<std::uint8_t> bytes);

// Draws the pages among `indices` that the state shows as not drawn, in
// order, on the calling (UI) thread with the editor locked, storing each as
// it is done. A page that cannot be drawn is marked failed under the
// current stamp (RenderedPage::failed_stamp: not tried again until the
// document changes) and its failure printed on standard error once.
void draw_pages(const AppState& state, const std::vector<std::size_t>& indices);

// The same on the runtime's worker threads, for pages not needed at once:
// each is drawn (or marked failed) on a worker with the editor locked and
// stored on the UI thread, unless the document was replaced or changed
// meanwhile. Must be
// called from a component, a handler or a task.
void request_pages(const AppState& state, const std::vector<std::size_t>& indices);

// The pages of `document` rendered again from scratch, in page order; a
// page that cannot be drawn stays not drawn (page_not_drawn) and its failure
// is printed on standard error.
[[nodiscard]] std::expected<std::vector<RenderedPage>, std::string> render_all_pages(
    const ofd::OfdDocument& document);

}  // namespace app

#endif  // APP_ACTIONS_DOCUMENT_ACTIONS_H_
