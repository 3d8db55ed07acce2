#include "ofd/render/png_writer.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

namespace ofd {
namespace {

// Larger sides are refused, as libpng refuses them by default: no page or
// image of a document comes near, and readers do the same.
constexpr std::uint32_t kMaxSide = 1'000'000;
// IDAT chunks are cut at this size; a chunk's length field holds 2^31 - 1.
constexpr std::size_t kMaxChunkData = std::size_t{1} << 30;

OfdError png_error(const char* what) { return OfdError::conversion(what); }

void put_be32(std::uint8_t* at, std::uint32_t v) {
  at[0] = static_cast<std::uint8_t>(v >> 24);
  at[1] = static_cast<std::uint8_t>(v >> 16);
  at[2] = static_cast<std::uint8_t>(v >> 8);
  at[3] = static_cast<std::uint8_t>(v);
}

// Appends the chunk `type` with `data`: length, type, data, CRC of type and
// data.
void append_chunk(std::vector<std::uint8_t>& out, std::string_view type, const std::uint8_t* data,
                  std::size_t size) {
  const std::size_t at = out.size();
  out.resize(at + 8 + size + 4);
  std::uint8_t* p = out.data() + at;
  put_be32(p, static_cast<std::uint32_t>(size));
  std::copy(type.begin(), type.end(), p + 4);
  if (size > 0) std::copy(data, data + size, p + 8);
  put_be32(p + 8 + size, libdeflate_crc32(0, p + 4, 4 + size));
}

struct Layout {
  std::size_t channels;
  std::size_t row_bytes;  // without the filter byte
  std::size_t filtered_bytes;  // every row with its filter byte
};

std::uint8_t filter_byte(PngFilter filter) { return filter == PngFilter::kSub ? 1 : 0; }

// Asks for row y into `row + 1` and filters it in place behind its filter
// byte.
void filtered_row(const PngRowSource& rows, std::uint32_t y, const Layout& layout, PngFilter filter,
                  std::uint8_t* row) {
  row[0] = filter_byte(filter);
  std::uint8_t* px = row + 1;
  rows(y, px);
  if (filter == PngFilter::kSub) {
    // From the right, so that each byte's left neighbour is still the pixel
    // value when it is subtracted.
    for (std::size_t x = layout.row_bytes; x-- > layout.channels;) px[x] -= px[x - layout.channels];
  }
}

std::uint8_t colour_type(PngPixels pixels) {
  switch (pixels) {
    case PngPixels::kGray: return 0;
    case PngPixels::kRgb: return 2;
    case PngPixels::kRgba: break;
  }
  return 6;
}

int deflate_level(PngSpeed speed) { return speed == PngSpeed::kFastest ? 1 : 3; }

// A buffer kept by each thread from one image to the next: a page's rows
// run to megabytes, and memory that fresh costs the kernel a page fault per
// 4 KiB on every page. Buffers above kKeptBytes are not kept.
class Scratch {
 public:
  static constexpr std::size_t kKeptBytes = std::size_t{32} << 20;

  // Returns room for `size` bytes, valid until the next call or `release`.
  std::uint8_t* get(std::size_t size) {
    if (size > size_) {
      data_ = std::make_unique_for_overwrite<std::uint8_t[]>(size);
      size_ = size;
    }
    return data_.get();
  }
  void release_if_large() {
    if (size_ > kKeptBytes) {
      data_.reset();
      size_ = 0;
    }
  }

 private:
  std::unique_ptr<std::uint8_t[]> data_;
  std::size_t size_ = 0;
};

struct FreeCompressor {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// The compressor of this thread for `level` (1 or 3), made on first use:
// making one clears its hash tables, hundreds of kilobytes.
libdeflate_compressor* compressor_for(int level) {
  thread_local std::array<std::unique_ptr<libdeflate_compressor, FreeCompressor>, 2> compressors;
  auto& kept = compressors[level == 1 ? 0 : 1];
  if (!kept) kept.reset(libdeflate_alloc_compressor(level));
  return kept.get();
}

// Calls `write(z, size)` with the zlib stream of every filtered row, made by
// libdeflate from one buffer.
template <class Write>
Status deflate_whole(std::uint32_t height, const PngRowSource& rows, const Layout& layout,
                     const PngOptions& options, Write write) {
  thread_local Scratch filtered_scratch;
  thread_local Scratch z_scratch;
  libdeflate_compressor* compressor = compressor_for(deflate_level(options.speed));
  if (compressor == nullptr) return std::unexpected(png_error("cannot make a PNG writer"));
  std::uint8_t* filtered = filtered_scratch.get(layout.filtered_bytes);
  for (std::uint32_t y = 0; y < height; ++y) {
    filtered_row(rows, y, layout, options.filter, filtered + y * (layout.row_bytes + 1));
  }
  const std::size_t bound = libdeflate_zlib_compress_bound(compressor, layout.filtered_bytes);
  std::uint8_t* z = z_scratch.get(bound);
  const std::size_t size = libdeflate_zlib_compress(compressor, filtered, layout.filtered_bytes, z, bound);
  if (size > 0) write(z, size);
  filtered_scratch.release_if_large();
  z_scratch.release_if_large();
  if (size == 0) return std::unexpected(png_error("PNG compression failed"));
  return ok();
}

// The same stream made by zlib row by row, for images too large to hold a
// filtered copy of.
template <class Write>
Status deflate_stream(std::uint32_t height, const PngRowSource& rows, const Layout& layout,
                      const PngOptions& options, Write write) {
  z_stream zs{};
  if (deflateInit(&zs, deflate_level(options.speed)) != Z_OK) {
    return std::unexpected(png_error("cannot make a PNG writer"));
  }
  std::vector<std::uint8_t> row(layout.row_bytes + 1);
  std::vector<std::uint8_t> z(std::max<std::size_t>(layout.filtered_bytes / 16, 4096));
  int status = Z_OK;
  for (std::uint32_t y = 0; y <= height && status == Z_OK; ++y) {
    const bool last = y == height;
    if (!last) filtered_row(rows, y, layout, options.filter, row.data());
    zs.next_in = row.data();
    zs.avail_in = last ? 0 : static_cast<uInt>(row.size());
    do {
      if (zs.total_out == z.size()) z.resize(z.size() * 2);
      zs.next_out = z.data() + zs.total_out;
      zs.avail_out = static_cast<uInt>(std::min<std::size_t>(z.size() - zs.total_out, UINT32_MAX));
      status = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
      // A row taken in whole with nothing left to write: zlib reports that
      // it could make no progress, which is no failure.
      if (status == Z_BUF_ERROR && !last) status = Z_OK;
    } while (status == Z_OK && (zs.avail_out == 0 || last));
  }
  const bool done = status == Z_STREAM_END;
  const std::size_t size = zs.total_out;
  deflateEnd(&zs);
  if (!done) return std::unexpected(png_error("PNG compression failed"));
  write(z.data(), size);
  return ok();
}

}  // namespace

namespace internal {

Result<std::vector<std::uint8_t>> write_png_limited(std::uint32_t width, std::uint32_t height,
                                                    const PngRowSource& rows, const PngOptions& options,
                                                    std::size_t whole_buffer_limit) {
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
    return std::unexpected(png_error("no pixels to encode"));
  }
  Layout layout;
  layout.channels = options.pixels == PngPixels::kGray ? 1 : options.pixels == PngPixels::kRgb ? 3 : 4;
  layout.row_bytes = std::size_t{width} * layout.channels;
  layout.filtered_bytes = (layout.row_bytes + 1) * height;
  static constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> out;
  auto write_chunks = [&](const std::uint8_t* z, std::size_t size) {
    const std::size_t chunks = (size + kMaxChunkData - 1) / kMaxChunkData;
    out.reserve(kSignature.size() + 25 + size + 12 * chunks + 12);
    out.assign(kSignature.begin(), kSignature.end());
    std::array<std::uint8_t, 13> header{};
    put_be32(header.data(), width);
    put_be32(header.data() + 4, height);
    header[8] = 8;            // bits per channel
    header[9] = colour_type(options.pixels);
    // header[10..12]: deflate, the five basic filters, not interlaced
    append_chunk(out, "IHDR", header.data(), header.size());
    for (std::size_t at = 0; at < size; at += kMaxChunkData) {
      append_chunk(out, "IDAT", z + at, std::min(kMaxChunkData, size - at));
    }
    append_chunk(out, "IEND", nullptr, 0);
  };
  const Status written = layout.filtered_bytes <= whole_buffer_limit
                             ? deflate_whole(height, rows, layout, options, write_chunks)
                             : deflate_stream(height, rows, layout, options, write_chunks);
  if (!written) return std::unexpected(written.error());
  return out;
}

}  // namespace internal

Result<std::vector<std::uint8_t>> write_png(std::uint32_t width, std::uint32_t height, const PngRowSource& rows,
                                            const PngOptions& options) {
  return internal::write_png_limited(width, height, rows, options, internal::kPngWholeBufferLimit);
}

}  // namespace ofd
