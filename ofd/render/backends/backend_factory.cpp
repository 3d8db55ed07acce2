/*
 * Turns a backend type into a new backend or an UnsupportedBackend error. What the two make
 * functions return is passed on as it is.
 */
#include "ofd/render/backends/backend_factory.h"

#include <cstdio>

#include <fmt/core.h>

#include "ofd/render/raster/skia_backend.h"
#include "ofd/render/svg/svg_backend.h"

namespace ofd {

Result<std::unique_ptr<RenderBackend>> create_backend(BackendType type, const RenderConfig& config) {
  switch (type) {
    case BackendType::kSvg:
      return make_svg_backend(config);
    case BackendType::kSkia:
    case BackendType::kBitmap:
      fmt::print("使用Skia后端\n");
      // Puts the notice out before the backend is made, even where stdout is buffered.
      std::fflush(stdout);
      return make_skia_backend(config);
    case BackendType::kCairo:
      return std::unexpected(OfdError::unsupported_backend("Cairo", "Cairo后端尚未实现"));
    case BackendType::kPdf:
      return std::unexpected(OfdError::unsupported_backend("PDF", "PDF后端尚未实现"));
    case BackendType::kWebGpu:
      return std::unexpected(OfdError::unsupported_backend("WebGPU", "WebGPU后端尚未实现"));
    // Leaves the switch, so the return below also covers a value outside the enumerators.
    case BackendType::kCustom:
      break;
  }
  return std::unexpected(OfdError::unsupported_backend("Custom", "自定义后端需要手动实现"));
}

}  // namespace ofd
