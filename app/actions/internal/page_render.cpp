// Rendering one page for the actions: a new backend and a new renderer per
// page, as every page view and thumbnail asks for.
#include <fmt/format.h>

#include "app/actions/internal/engine.h"
#include "ofd/render/backends/backend_factory.h"
#include "ofd/render/render_backend.h"
#include "ofd/render/renderer.h"

namespace app::internal {

std::expected<PageOutput, std::string> render_page_output(const ofd::OfdDocument& document, std::size_t index,
                                                          const ofd::RenderConfig& config) {
  auto backend = ofd::create_backend(config.backend_type, config);
  if (!backend) {
    return std::unexpected(
        fmt::format("Failed to create SVG backend: {}", backend.error().display()));
  }
  ofd::Renderer renderer(std::move(*backend), config);
  ofd::Status rendered = renderer.render_pages(document, index, index + 1);
  if (!rendered) {
    return std::unexpected(
        fmt::format("Failed to render page {}: {}", index, rendered.error().display()));
  }
  fmt::print("Rendering completed.\n");
  auto output = renderer.backend().output();
  if (!output) {
    return std::unexpected(fmt::format("Failed to get SVG output: {}", output.error().display()));
  }
  return PageOutput{std::move(*output), !renderer.cut_pages().empty()};
}

}  // namespace app::internal
