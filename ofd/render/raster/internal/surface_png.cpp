#include "ofd/render/raster/internal/surface_png.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "ofd/render/png_writer.h"

namespace ofd::raster {
namespace {

// Row y of the surface as pixels.
const std::uint32_t* surface_row(const unsigned char* data, int stride, std::uint32_t y) {
  return reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
}

// The layout that holds every pixel of the surface. The loops gather over a
// whole row without branching, which the compiler turns into vector code; a
// page is decided after its first coloured or transparent row.
PngPixels smallest_layout(const unsigned char* data, int width, int height, int stride) {
  bool opaque = true;
  bool gray = true;
  for (int y = 0; y < height && opaque; ++y) {
    const std::uint32_t* row = surface_row(data, stride, static_cast<std::uint32_t>(y));
    std::uint32_t all = 0xFFFFFFFFu;
    std::uint32_t channel_differences = 0;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = row[x];
      all &= p;
      // Bytes 0 and 1 of p ^ (p >> 8) are blue ^ green and green ^ red.
      channel_differences |= (p ^ (p >> 8)) & 0xFFFFu;
    }
    opaque = (all >> 24) == 0xFF;
    gray = gray && channel_differences == 0;
  }
  if (!opaque) return PngPixels::kRgba;
  return gray ? PngPixels::kGray : PngPixels::kRgb;
}

void gray_row(const std::uint32_t* row, int width, std::uint8_t* out) {
  for (int x = 0; x < width; ++x) out[x] = static_cast<std::uint8_t>(row[x]);
}

void rgb_row(const std::uint32_t* row, int width, std::uint8_t* out) {
  int x = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Four pixels into twelve bytes with two stores: each pixel 0xAARRGGBB
    // byte-swapped and shifted is red, green, blue in memory order.
    for (; x + 4 <= width; x += 4, out += 12) {
      const std::uint64_t q0 = __builtin_bswap32(row[x]) >> 8;
      const std::uint64_t q1 = __builtin_bswap32(row[x + 1]) >> 8;
      const std::uint64_t q2 = __builtin_bswap32(row[x + 2]) >> 8;
      const std::uint32_t q3 = __builtin_bswap32(row[x + 3]) >> 8;
      const std::uint64_t low = q0 | (q1 << 24) | (q2 << 48);
      const std::uint32_t high = static_cast<std::uint32_t>(q2 >> 16) | (q3 << 8);
      std::memcpy(out, &low, 8);
      std::memcpy(out + 8, &high, 4);
    }
  }
  for (; x < width; ++x, out += 3) {
    const std::uint32_t p = row[x];
    out[0] = static_cast<std::uint8_t>(p >> 16);
    out[1] = static_cast<std::uint8_t>(p >> 8);
    out[2] = static_cast<std::uint8_t>(p);
  }
}

// Un-premultiplied as Cairo's own PNG writer does.
void rgba_row(const std::uint32_t* row, int width, std::uint8_t* out) {
  for (int x = 0; x < width; ++x, out += 4) {
    const std::uint32_t p = row[x];
    const unsigned a = p >> 24;
    if (a == 255) {
      out[0] = static_cast<std::uint8_t>(p >> 16);
      out[1] = static_cast<std::uint8_t>(p >> 8);
      out[2] = static_cast<std::uint8_t>(p);
      out[3] = 255;
    } else if (a == 0) {
      out[0] = out[1] = out[2] = out[3] = 0;
    } else {
      auto un = [a](unsigned c) { return static_cast<std::uint8_t>((c * 255 + a / 2) / a); };
      out[0] = un((p >> 16) & 0xFF);
      out[1] = un((p >> 8) & 0xFF);
      out[2] = un(p & 0xFF);
      out[3] = static_cast<std::uint8_t>(a);
    }
  }
}

}  // namespace

Result<std::vector<std::uint8_t>> argb_surface_png(const unsigned char* data, int width, int height, int stride) {
  if (data == nullptr || width <= 0 || height <= 0 || stride < width * 4) {
    return std::unexpected(OfdError::conversion("no pixels to encode"));
  }
  const PngPixels layout = smallest_layout(data, width, height, stride);
  void (*convert)(const std::uint32_t*, int, std::uint8_t*) =
      layout == PngPixels::kGray ? gray_row : layout == PngPixels::kRgb ? rgb_row : rgba_row;
  return write_png(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                   [&](std::uint32_t y, std::uint8_t* out) { convert(surface_row(data, stride, y), width, out); },
                   PngOptions{.pixels = layout});
}

}  // namespace ofd::raster
