// BMP (uncompressed, 1 to 32 bits per pixel) by hand, TIFF through libtiff
// reading from memory.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include <tiffio.h>

#include "ofd/render/internal/image_decoders.h"

namespace ofd::render_internal {
namespace {

std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

OfdError bmp_error(const char* what) { return OfdError::conversion(what); }

}  // namespace

Result<RgbaImage> decode_bmp(std::span<const std::uint8_t> b) {
  if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return std::unexpected(bmp_error("invalid BMP header"));
  const std::uint32_t data_offset = le32(b, 10);
  const std::uint32_t header_size = le32(b, 14);
  if (header_size < 40 || 14ull + header_size > b.size()) {
    return std::unexpected(bmp_error("unsupported BMP header"));
  }
  const auto raw_w = static_cast<std::int32_t>(le32(b, 18));
  const auto raw_h = static_cast<std::int32_t>(le32(b, 22));
  const std::uint16_t bpp = le16(b, 28);
  const std::uint32_t compression = le32(b, 30);
  std::uint32_t colors = le32(b, 46);
  if (raw_w <= 0 || raw_h == 0 || raw_h == INT32_MIN) return std::unexpected(bmp_error("invalid BMP size"));
  const bool top_down = raw_h < 0;
  const auto w = static_cast<std::uint32_t>(raw_w);
  const auto h = static_cast<std::uint32_t>(top_down ? -raw_h : raw_h);
  if (!image_size_allowed(w, h)) return std::unexpected(image_too_large(w, h));
  // 0 is BI_RGB; 3 (BI_BITFIELDS) is taken as the usual BGRA masks.
  if (compression != 0 && !(compression == 3 && bpp == 32)) {
    return std::unexpected(bmp_error("compressed BMP is not supported"));
  }
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) {
    return std::unexpected(bmp_error("unsupported BMP bit depth"));
  }
  const std::size_t palette_at = 14 + header_size;
  if (bpp <= 8) {
    if (colors == 0 || colors > (1u << bpp)) colors = 1u << bpp;
    if (palette_at + colors * 4ull > b.size()) return std::unexpected(bmp_error("truncated BMP palette"));
  }
  const std::size_t stride = ((static_cast<std::size_t>(w) * bpp + 31) / 32) * 4;
  if (data_offset > b.size() || stride * h > b.size() - data_offset) {
    return std::unexpected(bmp_error("truncated BMP pixels"));
  }
  RgbaImage out{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
  for (std::uint32_t y = 0; y < h; ++y) {
    const std::uint8_t* row = b.data() + data_offset + stride * (top_down ? y : h - 1 - y);
    std::uint8_t* dst = out.pixels.data() + static_cast<std::size_t>(y) * w * 4;
    for (std::uint32_t x = 0; x < w; ++x, dst += 4) {
      if (bpp <= 8) {
        const std::size_t bit = static_cast<std::size_t>(x) * bpp;
        const unsigned v = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        if (v >= colors) continue;
        const std::uint8_t* p = b.data() + palette_at + v * 4;
        dst[0] = p[2], dst[1] = p[1], dst[2] = p[0], dst[3] = 255;
      } else {
        const std::uint8_t* p = row + static_cast<std::size_t>(x) * (bpp / 8);
        dst[0] = p[2], dst[1] = p[1], dst[2] = p[0], dst[3] = 255;
      }
    }
  }
  return out;
}

namespace {

struct TiffMemory {
  std::span<const std::uint8_t> bytes;
  toff_t pos = 0;
  std::string error;
};

tsize_t tiff_read(thandle_t h, tdata_t buf, tsize_t size) {
  auto* m = static_cast<TiffMemory*>(h);
  if (size < 0 || m->pos >= m->bytes.size()) return 0;
  const auto n = std::min<toff_t>(static_cast<toff_t>(size), m->bytes.size() - m->pos);
  std::memcpy(buf, m->bytes.data() + m->pos, n);
  m->pos += n;
  return static_cast<tsize_t>(n);
}
tsize_t tiff_write(thandle_t, tdata_t, tsize_t) { return 0; }
toff_t tiff_seek(thandle_t h, toff_t off, int whence) {
  auto* m = static_cast<TiffMemory*>(h);
  toff_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->bytes.size() : 0;
  m->pos = base + off;
  return m->pos;
}
int tiff_close(thandle_t) { return 0; }
toff_t tiff_size(thandle_t h) { return static_cast<TiffMemory*>(h)->bytes.size(); }
int tiff_map(thandle_t, tdata_t*, toff_t*) { return 0; }
void tiff_unmap(thandle_t, tdata_t, toff_t) {}

int tiff_on_error(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
  auto* m = static_cast<TiffMemory*>(user);
  char buf[512];
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  if (m->error.empty()) m->error = std::string(module ? module : "TIFF") + ": " + buf;
  return 1;
}
int tiff_on_warning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

Result<RgbaImage> decode_tiff(std::span<const std::uint8_t> bytes) {
  TiffMemory mem{bytes, 0, {}};
  TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
  // Errors and warnings go to this decode only, never to the process stderr.
  TIFFOpenOptionsSetErrorHandlerExtR(opts, tiff_on_error, &mem);
  TIFFOpenOptionsSetWarningHandlerExtR(opts, tiff_on_warning, &mem);
  TIFF* tif = TIFFClientOpenExt("memory", "rm", &mem, tiff_read, tiff_write, tiff_seek, tiff_close,
                                tiff_size, tiff_map, tiff_unmap, opts);
  TIFFOpenOptionsFree(opts);
  auto fail = [&](const char* fallback) {
    return std::unexpected(OfdError::conversion(mem.error.empty() ? fallback : mem.error));
  };
  if (tif == nullptr) return fail("invalid TIFF");
  std::uint32_t w = 0;
  std::uint32_t h = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
  if (!image_size_allowed(w, h)) {
    TIFFClose(tif);
    if (w == 0 || h == 0) return fail("TIFF without pixels");
    return std::unexpected(image_too_large(w, h));
  }
  std::vector<std::uint32_t> raster(static_cast<std::size_t>(w) * h);
  const int ok = TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0);
  TIFFClose(tif);
  if (!ok) return fail("TIFF decoding failed");
  RgbaImage out{w, h, std::vector<std::uint8_t>(raster.size() * 4)};
  for (std::size_t i = 0; i < raster.size(); ++i) {
    // libtiff gives premultiplied ABGR words; undo the premultiplication.
    const std::uint32_t p = raster[i];
    const unsigned a = TIFFGetA(p);
    if (a == 255) {  // opaque: nothing to undo, and no divisions
      out.pixels[i * 4] = static_cast<std::uint8_t>(TIFFGetR(p));
      out.pixels[i * 4 + 1] = static_cast<std::uint8_t>(TIFFGetG(p));
      out.pixels[i * 4 + 2] = static_cast<std::uint8_t>(TIFFGetB(p));
      out.pixels[i * 4 + 3] = 255;
      continue;
    }
    auto un = [a](unsigned c) { return static_cast<std::uint8_t>(a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a)); };
    out.pixels[i * 4] = un(TIFFGetR(p));
    out.pixels[i * 4 + 1] = un(TIFFGetG(p));
    out.pixels[i * 4 + 2] = un(TIFFGetB(p));
    out.pixels[i * 4 + 3] = static_cast<std::uint8_t>(a);
  }
  return out;
}

}  // namespace ofd::render_internal
