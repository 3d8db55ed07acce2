// The settings of one render request (RenderConfig) and the backend kinds it
// can ask for (BackendType). The render action fills them, the renderer
// copies them and the backends read them.
#ifndef OFD_RENDER_RENDER_CONFIG_H_
#define OFD_RENDER_RENDER_CONFIG_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "ofd/types/color.h"

namespace ofd {

enum class BackendType : std::uint8_t { kSvg, kSkia, kCairo, kBitmap, kPdf, kWebGpu, kCustom };

// Keep in sync with BackendType.
inline constexpr std::array<std::string_view, 7> kBackendTypeNames = {
    "SVG", "Skia", "Cairo", "Bitmap", "PDF", "WebGPU", "Custom"};
static_assert(kBackendTypeNames.size() == static_cast<std::size_t>(BackendType::kCustom) + 1);

// The variant name of `type` ("SVG", "Skia", ...).
std::string_view backend_type_name(BackendType type);

// Member defaults are the settings every render request of the application
// uses: SVG at 96 dpi, scale 1, white background drawn, annotations on.
struct RenderConfig {
  double dpi = 96.0;
  double scale = 1.0;
  Color background_color{ColorSpaceType::kRgb, {1, 1, 1, 0}, 1};
  bool render_background = true;
  bool render_templates = false;
  bool render_annotations = true;
  bool antialias = true;
  std::pair<std::uint32_t, std::uint32_t> max_texture_size{4096, 4096};
  std::size_t image_cache_size = 100;
  BackendType backend_type = BackendType::kSvg;
  double page_margin = 0.0;

  bool operator==(const RenderConfig&) const = default;
};

// "RenderConfig { dpi: 96.0, scale: 1.0, ... }": the one-line debug form,
// fields in declaration order.
std::string debug_string(const RenderConfig& config);

}  // namespace ofd

#endif  // OFD_RENDER_RENDER_CONFIG_H_
