// Rendering one page for the actions. Until the page renderer (layers,
// objects, annotations) is part of the build, a page is drawn as its frame
// only: the backend's page with its size and background.
#include <fmt/format.h>

#include "app/actions/internal/engine.h"
#include "ofd/render/render_backend.h"

namespace app::internal {

std::expected<std::vector<std::uint8_t>, std::string> render_page_output(
    const ofd::OfdDocument& document, std::size_t index, const ofd::RenderConfig& config) {
  auto backend = ofd::create_backend(config.backend_type, config);
  if (!backend) {
    return std::unexpected(
        fmt::format("Failed to create SVG backend: {}", backend.error().display()));
  }
  ofd::RenderBackend& b = **backend;
  const ofd::Page* page = document.page(index);
  if (page == nullptr) {
    return std::unexpected(fmt::format("Failed to render page {}: no such page", index));
  }
  ofd::Page frame;
  frame.area = page->area;
  const auto& area = document.document.common_data.page_area;
  if (frame.area.physical_box.empty() && area) frame.area.physical_box = area->physical_box;
  ofd::Status drawn = b.begin_render(config);
  if (drawn) drawn = b.begin_page(frame, config);
  if (drawn) drawn = b.end_page();
  if (drawn) drawn = b.end_render();
  if (!drawn) {
    return std::unexpected(
        fmt::format("Failed to render page {}: {}", index, drawn.error().display()));
  }
  fmt::print("Rendering completed.\n");
  auto output = b.output();
  if (!output) {
    return std::unexpected(fmt::format("Failed to get SVG output: {}", output.error().display()));
  }
  return std::move(*output);
}

}  // namespace app::internal
