// BMP (uncompressed, 1 to 32 bits per pixel) by hand, TIFF through libtiff
// reading from memory.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include <tiffio.h>

#include "ofd/render/internal/image_decoders.h"

namespace ofd::internal {
namespace {

// Reads four bytes, lowest first, with no bounds check, so the caller must know that at + 3 lies
// inside the span. The top byte is widened to unsigned before its shift, because a value of 128 or
// more shifted by 24 would not fit a signed int.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

OfdError bmp_error(const char* what) { return OfdError::conversion(what); }

}  // namespace

// Checks run from header to size to palette to pixels, and each makes the reads after it valid;
// the copying loop itself has no bounds checks. The result is RGBA with the top row first,
// whichever way the file stores its rows.
Result<RgbaImage> decode_bmp(std::span<const std::uint8_t> b) {
  if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return std::unexpected(bmp_error("invalid BMP header"));
  const std::uint32_t data_offset = le32(b, 10);
  const std::uint32_t header_size = le32(b, 14);
  // Together with this test the fixed fields up to offset 49 are known to be present, since 14 +
  // 40 is 54 bytes. The sum is done in 64 bits so that a huge header_size cannot wrap round and
  // pass.
  if (header_size < 40 || 14ull + header_size > b.size()) {
    return std::unexpected(bmp_error("unsupported BMP header"));
  }
  const auto raw_w = static_cast<std::int32_t>(le32(b, 18));
  const auto raw_h = static_cast<std::int32_t>(le32(b, 22));
  const std::uint16_t bpp = le16(b, 28);
  const std::uint32_t compression = le32(b, 30);
  std::uint32_t colors = le32(b, 46);
  // INT32_MIN is refused because the negation below has no int32 result for it. Other negative
  // heights are valid and mean that the rows are stored top first.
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
    // A count of 0 stands for the full palette, 16 entries at 4 bits for example, and a larger
    // count is cut to what an index can reach.
    if (colors == 0 || colors > (1u << bpp)) colors = 1u << bpp;
    if (palette_at + colors * 4ull > b.size()) return std::unexpected(bmp_error("truncated BMP palette"));
  }
  // Rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, which round up to 3
  // words, or 12 bytes for 9 bytes of colour.
  const std::size_t stride = ((static_cast<std::size_t>(w) * bpp + 31) / 32) * 4;
  // The offset is compared first so that the subtraction cannot go below zero.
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
        // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 2 gives bit 8, so
        // byte 1 shifted by 4 (high half); x = 3 gives bit 12, so byte 1 shifted by 0 (low half).
        const unsigned v = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        // An index past the palette leaves the pixel as the vector was filled, all zero and so
        // transparent; dst still advances in the loop header.
        if (v >= colors) continue;
        const std::uint8_t* p = b.data() + palette_at + v * 4;
        dst[0] = p[2], dst[1] = p[1], dst[2] = p[0], dst[3] = 255;
      } else {
        const std::uint8_t* p = row + static_cast<std::size_t>(x) * (bpp / 8);
        // Bytes are stored blue first. The fourth byte of a 32-bit pixel is ignored, so the result
        // is opaque.
        dst[0] = p[2], dst[1] = p[1], dst[2] = p[0], dst[3] = 255;
      }
    }
  }
  return out;
}

namespace {

// The state libtiff hands back to each callback as its handle. The bytes are only viewed, so the
// caller's buffer must outlive the reader.
struct TiffMemory {
  std::span<const std::uint8_t> bytes;
  toff_t pos = 0;
  std::string error;
};

// Gives fewer bytes than asked near the end and 0 at or past it, which libtiff sees as a short
// read.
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
  // The position may land beyond the end; tiff_read then returns 0. A negative offset arrives as a
  // large unsigned value, and the wrapping addition still moves backwards.
  m->pos = base + off;
  return m->pos;
}
int tiff_close(thandle_t) { return 0; }
toff_t tiff_size(thandle_t h) { return static_cast<TiffMemory*>(h)->bytes.size(); }
// Returning 0 declines mapping, so libtiff fetches everything through tiff_read.
int tiff_map(thandle_t, tdata_t*, toff_t*) { return 0; }
void tiff_unmap(thandle_t, tdata_t, toff_t) {}

int tiff_on_error(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
  auto* m = static_cast<TiffMemory*>(user);
  char buf[512];
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  // Only the first message is kept, as later ones are often consequences of it. Returning nonzero
  // keeps libtiff from calling its global handler as well.
  if (m->error.empty()) m->error = std::string(module ? module : "TIFF") + ": " + buf;
  return 1;
}
int tiff_on_warning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

namespace {

// An open TIFF reading from memory, closed with the object.
class TiffReader {
 public:
  explicit TiffReader(std::span<const std::uint8_t> bytes) : mem_{bytes, 0, {}} {
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    // Errors and warnings go to this decode only, never to the process stderr.
    TIFFOpenOptionsSetErrorHandlerExtR(opts, tiff_on_error, &mem_);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, tiff_on_warning, &mem_);
    // libtiff keeps the address of mem_ for as long as the file is open, which is why the reader
    // can be neither copied nor moved.
    tif_ = TIFFClientOpenExt("memory", "rm", &mem_, tiff_read, tiff_write, tiff_seek, tiff_close, tiff_size,
                             tiff_map, tiff_unmap, opts);
    TIFFOpenOptionsFree(opts);
  }
  ~TiffReader() {
    if (tif_ != nullptr) TIFFClose(tif_);
  }
  TiffReader(const TiffReader&) = delete;
  TiffReader& operator=(const TiffReader&) = delete;

  TIFF* get() const { return tif_; }
  OfdError failure(const char* fallback) const {
    return OfdError::conversion(mem_.error.empty() ? fallback : mem_.error);
  }

 private:
  TiffMemory mem_;
  TIFF* tif_ = nullptr;
};

// How the rows of an 8-bit RGB image in one plane of strips, top row
// first, hold their pixels: reading them row by row gives what libtiff's
// RGBA reader gives, without its packing into words and back.
enum class PlainRgb { kNo, kRgb, kStraightAlpha, kPremultipliedAlpha };

// Photometric has no default and must be present; the other tags fall back to libtiff's defaults
// when absent. Anything not matched here goes to the slower general reader.
PlainRgb plain_rgb(TIFF* tif) {
  std::uint16_t photometric = 0, samples = 0, bits = 0, planar = 0, orientation = 0, format = 0;
  const bool plain =
      TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) == 1 && photometric == PHOTOMETRIC_RGB &&
      TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples) == 1 && (samples == 3 || samples == 4) &&
      TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits) == 1 && bits == 8 &&
      TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar) == 1 && planar == PLANARCONFIG_CONTIG &&
      TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation) == 1 && orientation == ORIENTATION_TOPLEFT &&
      TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format) == 1 && format == SAMPLEFORMAT_UINT &&
      !TIFFIsTiled(tif);
  if (!plain) return PlainRgb::kNo;
  std::uint16_t extra_count = 0;
  std::uint16_t* extra = nullptr;
  TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extra_count, &extra);
  if (samples == 3) return extra_count == 0 ? PlainRgb::kRgb : PlainRgb::kNo;
  // Four samples are taken as colour plus alpha only when exactly one is declared extra.
  if (extra_count != 1 || extra == nullptr) return PlainRgb::kNo;
  // The RGBA reader takes an alpha of unspecified kind as premultiplied.
  return extra[0] == EXTRASAMPLE_UNASSALPHA ? PlainRgb::kStraightAlpha : PlainRgb::kPremultipliedAlpha;
}

// Undoes the premultiplication of colour `c` by alpha `a` (not 255).
std::uint8_t unpremultiply(unsigned c, unsigned a) {
  // Rounds to nearest: c = 64 with a = 128 gives (16320 + 64) / 128 = 128. A colour greater than
  // its alpha is capped at 255, and zero alpha gives 0 instead of a division by zero.
  return static_cast<std::uint8_t>(a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a));
}

Result<RgbaImage> read_rgb_rows(const TiffReader& reader, PlainRgb kind, std::uint32_t w, std::uint32_t h) {
  TIFF* tif = reader.get();
  const std::size_t samples = kind == PlainRgb::kRgb ? 3 : 4;
  // TIFFReadScanline writes a whole scanline without knowing the buffer's size, so the size
  // libtiff computes must equal that of row.
  if (TIFFScanlineSize64(tif) != static_cast<std::uint64_t>(w) * samples) {
    return std::unexpected(reader.failure("invalid TIFF"));
  }
  std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * samples);
  RgbaImage out{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
  for (std::uint32_t y = 0; y < h; ++y) {
    if (TIFFReadScanline(tif, row.data(), y, 0) != 1) return std::unexpected(reader.failure("TIFF decoding failed"));
    std::uint8_t* dst = out.pixels.data() + static_cast<std::size_t>(y) * w * 4;
    const std::uint8_t* src = row.data();
    for (std::uint32_t x = 0; x < w; ++x, dst += 4, src += samples) {
      const unsigned a = samples == 4 ? src[3] : 255;
      if (a == 255 || kind == PlainRgb::kStraightAlpha) {
        dst[0] = src[0], dst[1] = src[1], dst[2] = src[2], dst[3] = static_cast<std::uint8_t>(a);
      } else {
        dst[0] = unpremultiply(src[0], a), dst[1] = unpremultiply(src[1], a), dst[2] = unpremultiply(src[2], a);
        dst[3] = static_cast<std::uint8_t>(a);
      }
    }
  }
  return out;
}

Result<RgbaImage> read_through_rgba(const TiffReader& reader, std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint32_t> raster(static_cast<std::size_t>(w) * h);
  // The orientation argument asks for the top row first, where the plain RGBA call starts at the
  // bottom. The final 0 tells libtiff to carry on after a decoding error, while read_rgb_rows
  // stops at the first row that fails.
  if (!TIFFReadRGBAImageOriented(reader.get(), w, h, raster.data(), ORIENTATION_TOPLEFT, 0)) {
    return std::unexpected(reader.failure("TIFF decoding failed"));
  }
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
    out.pixels[i * 4] = unpremultiply(TIFFGetR(p), a);
    out.pixels[i * 4 + 1] = unpremultiply(TIFFGetG(p), a);
    out.pixels[i * 4 + 2] = unpremultiply(TIFFGetB(p), a);
    out.pixels[i * 4 + 3] = static_cast<std::uint8_t>(a);
  }
  return out;
}

// Both public TIFF entries end here; allow_rows decides whether the direct row path may be tried.
Result<RgbaImage> decode_tiff_by(std::span<const std::uint8_t> bytes, bool allow_rows) {
  const TiffReader reader(bytes);
  TIFF* tif = reader.get();
  if (tif == nullptr) return std::unexpected(reader.failure("invalid TIFF"));
  std::uint32_t w = 0;
  std::uint32_t h = 0;
  // A missing tag leaves its zero in place, which is then reported as a TIFF without pixels if the
  // size is refused.
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
  if (!image_size_allowed(w, h)) {
    if (w == 0 || h == 0) return std::unexpected(reader.failure("TIFF without pixels"));
    return std::unexpected(image_too_large(w, h));
  }
  if (const PlainRgb kind = allow_rows ? plain_rgb(tif) : PlainRgb::kNo; kind != PlainRgb::kNo) {
    return read_rgb_rows(reader, kind, w, h);
  }
  return read_through_rgba(reader, w, h);
}

}  // namespace

Result<RgbaImage> decode_tiff(std::span<const std::uint8_t> bytes) { return decode_tiff_by(bytes, true); }

// Takes the general path even for plain RGB files, so its result can be compared with that of
// decode_tiff.
Result<RgbaImage> decode_tiff_through_rgba(std::span<const std::uint8_t> bytes) {
  return decode_tiff_by(bytes, false);
}

}  // namespace ofd::internal
