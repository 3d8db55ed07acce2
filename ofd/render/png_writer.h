// Writing PNG files in one pass at a fast setting. The PNGs made here are
// page images and converted images that are shown and thrown away, so time
// counts more than the last fifth of their size: the rows are deflated at
// the fastest level by libdeflate as one buffer (about twice zlib's speed at
// that level, for the same size), or as a stream through zlib when the rows
// are too large to hold twice.
#ifndef OFD_RENDER_PNG_WRITER_H_
#define OFD_RENDER_PNG_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "ofd/base/result.h"

namespace ofd {

// Fills `out` with row `y` of the image: width * 4 bytes of red, green,
// blue and alpha (not premultiplied), width * 3 without alpha for
// PngPixels::kRgb, width bytes of grey for PngPixels::kGray. It must not write a PNG itself: the writer's buffers
// belong to its thread.
using PngRowSource = std::function<void(std::uint32_t y, std::uint8_t* out)>;

// What the rows hold: an opaque image (a page drawn on its background) goes
// without its alpha, a quarter less to deflate for the same pixels, and an
// opaque one in shades of grey only (a page of black text) as one byte a
// pixel, a third of that.
enum class PngPixels { kRgba, kRgb, kGray };

// How hard the deflate tries: kFastest for page images and for converted
// images (both are made while a page waits to be shown); kFast (a little
// smaller, about twice the time) where size matters more than time.
enum class PngSpeed { kFastest, kFast };

// How each row is filtered before deflating. kNone for rendered pages:
// their flat areas deflate as well without a filter. kSub (each byte less
// the same channel of the pixel to its left) for photographs and scans,
// which it makes about a third smaller at no extra time.
enum class PngFilter { kNone, kSub };

struct PngOptions {
  PngSpeed speed = PngSpeed::kFastest;
  PngPixels pixels = PngPixels::kRgba;
  PngFilter filter = PngFilter::kNone;
};

// Returns the PNG (8-bit RGBA, RGB or grey, not interlaced) of a width x height
// image whose rows `rows` gives, top row first, each asked for once. Fails
// with a Conversion error for an empty or oversized image or when the
// encoder fails.
[[nodiscard]] Result<std::vector<std::uint8_t>> write_png(std::uint32_t width, std::uint32_t height,
                                                          const PngRowSource& rows, const PngOptions& options = {});

namespace internal {

// Filtered rows up to this many bytes are deflated as one buffer; larger
// images are deflated row by row so that their rows are never held twice.
inline constexpr std::size_t kPngWholeBufferLimit = std::size_t{64} << 20;

// write_png with the limit above made `whole_buffer_limit` (so that tests
// reach the streaming way with small images).
[[nodiscard]] Result<std::vector<std::uint8_t>> write_png_limited(std::uint32_t width, std::uint32_t height,
                                                                  const PngRowSource& rows,
                                                                  const PngOptions& options,
                                                                  std::size_t whole_buffer_limit);

}  // namespace internal

}  // namespace ofd

#endif  // OFD_RENDER_PNG_WRITER_H_
