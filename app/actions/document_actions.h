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

// Opens the package in `bytes`, renders every page and replaces the open
// document at once: summary, pages, page count, current page 0, not
// modified, `file_path` (the native path bytes, or absent for a picked
// file), a new editor and the local user identity; zoom becomes 100 and the
// selection lists are emptied. The stamp keeps its value. Fails with "Failed
// to parse OFD document: {}" or a page's render failure, leaving the state
// as it was; the failure is also printed as "Failed to load document: {}" on
// standard error.
[[nodiscard]] ActionResult load_document(const AppState& state,
                                         std::optional<std::string> file_path,
                                         std::vector<std::uint8_t> bytes);

// The pages of `document` rendered again from scratch, in page order.
[[nodiscard]] std::expected<std::vector<RenderedPage>, std::string> render_all_pages(
    const ofd::OfdDocument& document);

}  // namespace app

#endif  // APP_ACTIONS_DOCUMENT_ACTIONS_H_
