// Small conversions of the render module shared by the renderer and the
// raster backend.
#ifndef OFD_RENDER_RENDER_UTIL_H_
#define OFD_RENDER_RENDER_UTIL_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ofd/types/color.h"
#include "ofd/types/matrix.h"

namespace ofd {

// Returns "data:{mime};base64,{Base64 of bytes}" (RFC 4648, padded).
std::string to_data_uri(std::span<const std::uint8_t> bytes, std::string_view mime);

// Returns the colour as 0xAARRGGBB: converted to RGB, each channel times
// 255, clamped to 0..255 and truncated; NaN channels give 0.
std::uint32_t color_to_argb(const Color& color);

// Returns the MIME type of an embedded font from its FontFile location: by
// the extension of the last path component, lower-cased ("ttf" when there is
// none): "font/woff2", "font/woff", "font/ttf", "font/otf", otherwise
// "application/octet-stream".
std::string font_mime_type(std::string_view font_file_location);

// Whether all six numbers of `m` are finite.
bool is_finite(const Matrix& m);

}  // namespace ofd

#endif  // OFD_RENDER_RENDER_UTIL_H_
