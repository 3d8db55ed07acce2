// Fuzz target: opens a package from arbitrary bytes and reads every entry
// back through the package's lookups, then opens it as a document and
// renders every page through both backends (SVG and raster). Anything but a
// clean Result (a crash, a sanitizer report, a hang, memory past the bounds)
// is a finding.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ofd/document/open_package.h"
#include "ofd/package/ofd_package.h"
#include "ofd/package/package_path.h"
#include "ofd/render/render_backend.h"
#include "ofd/render/renderer.h"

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
  auto package = ofd::OfdPackage::open(std::span<const std::uint8_t>(data, size));
  if (!package) {
    (void)package.error().display();
    return 0;
  }
  for (const auto& [name, bytes] : package->entries) {
    (void)ofd::base_dir_of(name);
    (void)ofd::join_location(package->root, name);
    auto text = package->read_text(name);
    if (!text) (void)text.error().display();
  }
  auto doc = ofd::open_package(std::vector<std::uint8_t>(data, data + size));
  if (!doc) {
    (void)doc.error().display();
    return 0;
  }
  render_every_page(*doc, ofd::BackendType::kSvg);
  render_every_page(*doc, ofd::BackendType::kSkia);
  return 0;
}
