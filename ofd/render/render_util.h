// Small conversions of the render module shared by the renderer and the
// raster backend.
#ifndef OFD_RENDER_RENDER_UTIL_H_
#define OFD_RENDER_RENDER_UTIL_H_

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The dash intervals of a DashPattern as both backends draw them: an odd
// list repeated once (dash and gap swap on the second pass, as in SVG and
// PDF). None for an empty list, or one with a negative or non-finite value
// or no positive length: such a line is drawn solid. Only the first
// kMaxDashEntries entries of a longer pattern are used.
inline constexpr std::size_t kMaxDashEntries = 256;
std::optional<std::vector<double>> dash_intervals(std::span<const double> pattern);

// An opacity clamped to 0..1; NaN gives 0 (nothing shows).
double unit_opacity(double opacity);

// Whether every one of `values` is finite.
bool all_finite(std::initializer_list<double> values);

// Whether all six numbers of `m` are finite.
bool is_finite(const Matrix& m);

// The factor by which `m` scales lengths on average (the square root of its
// area scale): what widths, dash lengths and radii written in an object's
// own space grow by on the page.
double mean_scale(const Matrix& m);

// Whether a pattern tile of width × height can be placed by `placement`:
// a finite, positive size and a finite, invertible placement (what both
// backends' begin_tile accept).
bool is_placeable_tile(double width, double height, const Matrix& placement);

// The transform that undoes `m`; none when `m` is singular or the result
// is not finite.
std::optional<Matrix> inverse(const Matrix& m);

}  // namespace ofd

#endif  // OFD_RENDER_RENDER_UTIL_H_
