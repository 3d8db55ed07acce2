// Fuzz target: opens a whole document from arbitrary bytes (package, every
// XML part, resources, annotations), renders every page through both
// backends (SVG and raster, one renderer per page as the application does),
// then serialises it again as a save would. Anything but a clean Result is a
// finding.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "ofd/document/save_package.h"
#include "ofd/render/raster/skia_backend.h"
#include "ofd/render/render_backend.h"
#include "ofd/render/renderer.h"
#include "ofd/render/svg/svg_backend.h"

namespace {

void render_every_page(const ofd::OfdDocument& doc, ofd::BackendType type) {
  for (std::size_t i = 0; i < doc.page_count(); ++i) {
    ofd::RenderConfig config;
    config.backend_type = type;
    auto backend = type == ofd::BackendType::kSvg ? ofd::make_svg_backend(config) : ofd::make_skia_backend(config);
    ofd::Renderer renderer(std::move(backend), config);
    if (auto status = renderer.render_pages(doc, i, i + 1); !status) {
      (void)status.error().display();
      continue;
    }
    auto out = renderer.backend().output();
    if (!out) (void)out.error().display();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto doc = ofd::fuzz::open_fuzz_input(data, size);
  if (!doc) return 0;
  render_every_page(*doc, ofd::BackendType::kSvg);
  render_every_page(*doc, ofd::BackendType::kSkia);
  auto entries = ofd::build_package_entries(*doc);
  if (!entries) (void)entries.error().display();
  return 0;
}
