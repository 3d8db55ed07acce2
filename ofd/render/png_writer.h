// Writing PNG files in one pass at a fast setting. The PNGs made here are
// page images and converted images that are shown and thrown away, so time
// counts more than the last fifth of their size: rows go in unfiltered and
// are deflated at the fastest level, which for rendered pages (large flat
// areas) costs a fraction of libpng's defaults for nearly the same size.
#ifndef OFD_RENDER_PNG_WRITER_H_
#define OFD_RENDER_PNG_WRITER_H_

#include <cstdint>
#include <functional>
#include <vector>

#include "ofd/base/result.h"

namespace ofd {

// Fills `out` with row `y` of the image: width * 4 bytes of red, green,
// blue and alpha (not premultiplied), or width * 3 without alpha for
// PngPixels::kRgb.
using PngRowSource = std::function<void(std::uint32_t y, std::uint8_t* out)>;

// What the rows hold: an opaque image (a page drawn on its background) goes
// without its alpha, a quarter less to deflate for the same pixels.
enum class PngPixels { kRgba, kRgb };

// How hard the deflate tries: kFastest for page images and for converted
// images (both are made while a page waits to be shown); kFast (about a
// fifth smaller for photographs, about twice the time) where size matters
// more than time.
enum class PngSpeed { kFastest, kFast };

// Returns the PNG (8-bit RGBA or RGB, not interlaced) of a width x height
// image whose rows `rows` gives, top row first, each asked for once. Fails
// with a Conversion error for an empty image or when the encoder fails.
[[nodiscard]] Result<std::vector<std::uint8_t>> write_png(std::uint32_t width, std::uint32_t height,
                                                          const PngRowSource& rows,
                                                          PngSpeed speed = PngSpeed::kFastest,
                                                          PngPixels pixels = PngPixels::kRgba);

}  // namespace ofd

#endif  // OFD_RENDER_PNG_WRITER_H_
