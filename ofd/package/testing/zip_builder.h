// Test helper: writes ZIP archives byte by byte, including broken ones that
// no well-behaved library would produce (a lying size field, a wrong CRC, a
// name in GBK without the UTF-8 flag, a deflate bomb, more than 65,535
// entries). Header-only so that nothing of it reaches the library itself.
#ifndef OFD_PACKAGE_TESTING_ZIP_BUILDER_H_
#define OFD_PACKAGE_TESTING_ZIP_BUILDER_H_

#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ofd::testing {

enum class ZipMethod : std::uint16_t { kStore = 0, kDeflate = 8, kZstd = 93 };

// One entry as it will be written: the payload is already compressed, and
// the declared fields are written as they stand, true or not.
struct RawZipEntry {
  std::string name;  // raw bytes of the name
  std::vector<std::uint8_t> payload;
  std::uint16_t method = 0;
  std::uint32_t crc = 0;
  std::uint32_t size = 0;  // declared uncompressed size
  bool utf8_flag = true;
  // The entry whose local header and data this one's directory record
  // points at, instead of a local entry of its own.
  std::optional<std::size_t> shares_data_of;
};

inline std::uint32_t crc_of(std::span<const std::uint8_t> data) {
  return static_cast<std::uint32_t>(crc32(0L, data.data(), static_cast<uInt>(data.size())));
}

// Raw deflate (no zlib header) of `data`; `repeat` copies of it, streamed, so
// that a large bomb never exists uncompressed.
inline std::vector<std::uint8_t> deflate_raw(std::span<const std::uint8_t> data,
                                             std::uint64_t repeat = 1, int level = 9) {
  z_stream zs{};
  if (deflateInit2(&zs, level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  std::vector<std::uint8_t> out;
  std::uint8_t buf[1 << 16];
  for (std::uint64_t r = 0; r <= repeat; ++r) {
    const bool last = r == repeat;
    zs.next_in = last ? nullptr : const_cast<Bytef*>(data.data());
    zs.avail_in = last ? 0 : static_cast<uInt>(data.size());
    int rc;
    do {
      zs.next_out = buf;
      zs.avail_out = sizeof buf;
      rc = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
      out.insert(out.end(), buf, buf + (sizeof buf - zs.avail_out));
    } while (zs.avail_out == 0 || (last && rc != Z_STREAM_END));
  }
  deflateEnd(&zs);
  return out;
}

// One zstd frame of `repeat` copies of `data`, without a content size in the
// frame header (as streaming writers produce it).
inline std::vector<std::uint8_t> zstd_frame(std::span<const std::uint8_t> data,
                                            std::uint64_t repeat = 1) {
  ZSTD_CCtx* cctx = ZSTD_createCCtx();
  ZSTD_CCtx_setParameter(cctx, ZSTD_c_contentSizeFlag, 0);
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> buf(ZSTD_CStreamOutSize());
  for (std::uint64_t r = 0; r <= repeat; ++r) {
    const bool last = r == repeat;
    ZSTD_inBuffer in{last ? nullptr : data.data(), last ? 0 : data.size(), 0};
    std::size_t remaining;
    do {
      ZSTD_outBuffer ob{buf.data(), buf.size(), 0};
      remaining = ZSTD_compressStream2(cctx, &ob, &in, last ? ZSTD_e_end : ZSTD_e_continue);
      if (ZSTD_isError(remaining)) throw std::runtime_error("zstd");
      out.insert(out.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(ob.pos));
    } while (last ? remaining != 0 : in.pos < in.size);
  }
  ZSTD_freeCCtx(cctx);
  return out;
}

inline std::vector<std::uint8_t> bytes_of(std::string_view text) {
  return {text.begin(), text.end()};
}

class ZipBuilder {
 public:
  // Adds an honest entry: `data` compressed with `method`, true CRC and size.
  ZipBuilder& add(std::string name, std::string_view data, ZipMethod method = ZipMethod::kDeflate) {
    const auto raw = bytes_of(data);
    RawZipEntry e;
    e.name = std::move(name);
    e.method = static_cast<std::uint16_t>(method);
    e.crc = crc_of(raw);
    e.size = static_cast<std::uint32_t>(raw.size());
    switch (method) {
      case ZipMethod::kStore: e.payload = raw; break;
      case ZipMethod::kDeflate: e.payload = deflate_raw(raw); break;
      case ZipMethod::kZstd: e.payload = zstd_frame(raw); break;
    }
    entries_.push_back(std::move(e));
    return *this;
  }

  ZipBuilder& add_raw(RawZipEntry e) {
    entries_.push_back(std::move(e));
    return *this;
  }

  // The entry added last, to tamper with.
  RawZipEntry& last() { return entries_.back(); }

  // Returns the archive: local headers with data, central directory, and the
  // end records (ZIP64 ones when there are more than 65,535 entries).
  std::vector<std::uint8_t> build() const {
    std::vector<std::uint8_t> out;
    std::vector<std::uint32_t> offsets;
    for (const RawZipEntry& e : entries_) {
      if (e.shares_data_of) {
        offsets.push_back(offsets.at(*e.shares_data_of));
        continue;
      }
      offsets.push_back(static_cast<std::uint32_t>(out.size()));
      put32(out, 0x04034b50);
      put16(out, needed(e));
      put16(out, e.utf8_flag ? 0x0800 : 0);
      put16(out, e.method);
      put16(out, 0);       // time
      put16(out, 0x21);    // date: 1980-01-01
      put32(out, e.crc);
      put32(out, static_cast<std::uint32_t>(e.payload.size()));
      put32(out, e.size);
      put16(out, static_cast<std::uint16_t>(e.name.size()));
      put16(out, 0);
      out.insert(out.end(), e.name.begin(), e.name.end());
      out.insert(out.end(), e.payload.begin(), e.payload.end());
    }
    const std::uint64_t cd_start = out.size();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const RawZipEntry& e = entries_[i];
      put32(out, 0x02014b50);
      put16(out, 0x031E);  // made by: Unix, 3.0
      put16(out, needed(e));
      put16(out, e.utf8_flag ? 0x0800 : 0);
      put16(out, e.method);
      put16(out, 0);
      put16(out, 0x21);
      put32(out, e.crc);
      put32(out, static_cast<std::uint32_t>(e.payload.size()));
      put32(out, e.size);
      put16(out, static_cast<std::uint16_t>(e.name.size()));
      put16(out, 0);  // extra
      put16(out, 0);  // comment
      put16(out, 0);  // disk
      put16(out, 0);  // internal attributes
      put32(out, 0);  // external attributes
      put32(out, offsets[i]);
      out.insert(out.end(), e.name.begin(), e.name.end());
    }
    const std::uint64_t cd_size = out.size() - cd_start;
    const std::uint64_t count = entries_.size();
    if (count > 0xFFFF) {
      const std::uint64_t eocd64 = out.size();
      put32(out, 0x06064b50);
      put64(out, 44);
      put16(out, 45);
      put16(out, 45);
      put32(out, 0);
      put32(out, 0);
      put64(out, count);
      put64(out, count);
      put64(out, cd_size);
      put64(out, cd_start);
      put32(out, 0x07064b50);
      put32(out, 0);
      put64(out, eocd64);
      put32(out, 1);
    }
    const std::uint16_t count16 = count > 0xFFFF ? 0xFFFF : static_cast<std::uint16_t>(count);
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, count16);
    put16(out, count16);
    put32(out, static_cast<std::uint32_t>(cd_size));
    put32(out, static_cast<std::uint32_t>(cd_start));
    put16(out, 0);
    return out;
  }

 private:
  static std::uint16_t needed(const RawZipEntry& e) { return e.method == 93 ? 63 : 20; }
  static void put16(std::vector<std::uint8_t>& o, std::uint16_t v) {
    o.push_back(static_cast<std::uint8_t>(v));
    o.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  static void put32(std::vector<std::uint8_t>& o, std::uint32_t v) {
    put16(o, static_cast<std::uint16_t>(v));
    put16(o, static_cast<std::uint16_t>(v >> 16));
  }
  static void put64(std::vector<std::uint8_t>& o, std::uint64_t v) {
    put32(o, static_cast<std::uint32_t>(v));
    put32(o, static_cast<std::uint32_t>(v >> 32));
  }

  std::vector<RawZipEntry> entries_;
};

// An entry of `size` zero bytes (whole MiB) compressed with `method` (deflate
// or zstd) and declaring `declared_size`; its CRC is the true one.
inline RawZipEntry zero_bomb(std::string name, ZipMethod method, std::uint64_t size,
                             std::uint32_t declared_size) {
  static const std::vector<std::uint8_t> kBlock(1 << 20, 0);
  const std::uint64_t blocks = size >> 20;
  RawZipEntry e;
  e.name = std::move(name);
  e.method = static_cast<std::uint16_t>(method);
  e.payload = method == ZipMethod::kZstd ? zstd_frame(kBlock, blocks)
                                         : deflate_raw(kBlock, blocks, Z_BEST_SPEED);
  uLong crc = crc32(0L, Z_NULL, 0);
  for (std::uint64_t b = 0; b < blocks; ++b) crc = crc32(crc, kBlock.data(), static_cast<uInt>(kBlock.size()));
  e.crc = static_cast<std::uint32_t>(crc);
  e.size = declared_size;
  return e;
}

}  // namespace ofd::testing

#endif  // OFD_PACKAGE_TESTING_ZIP_BUILDER_H_
