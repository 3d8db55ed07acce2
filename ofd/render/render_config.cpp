/*
 * Turns render settings into text for display, taking a backend's name from the table kept beside
 * its enum.
 */
#include "ofd/render/render_config.h"

#include <fmt/core.h>

#include "ofd/render/internal/debug_number.h"

namespace ofd {

// The enumerator's value is the table index, so kBitmap (3) gives "Bitmap"; `type` must be a
// declared enumerator.
std::string_view backend_type_name(BackendType type) {
  return kBackendTypeNames[static_cast<std::size_t>(type)];
}

std::string debug_string(const RenderConfig& c) {
  auto flag = [](bool b) { return b ? "true" : "false"; };
  // Doubled braces print as single ones; arguments follow placeholder order, with max_texture_size
  // filling two.
  return fmt::format(
      "RenderConfig {{ dpi: {}, scale: {}, background_color: {}, render_background: {}, "
      "render_templates: {}, render_annotations: {}, antialias: {}, max_texture_size: ({}, {}), "
      "image_cache_size: {}, backend_type: {}, page_margin: {} }}",
      internal::debug_f64(c.dpi), internal::debug_f64(c.scale), c.background_color.debug_string(),
      flag(c.render_background), flag(c.render_templates), flag(c.render_annotations), flag(c.antialias),
      c.max_texture_size.first, c.max_texture_size.second, c.image_cache_size,
      backend_type_name(c.backend_type), internal::debug_f64(c.page_margin));
}

}  // namespace ofd
