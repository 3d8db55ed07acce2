/*
 * Assembles a one-pixel PNG in memory and keeps it for the life of the program. build_png writes
 * the signature and three chunks in file order, with put_chunk framing each payload by length and
 * CRC.
 */
#include "ofd/document/placeholder_image.h"

#include <zlib.h>

#include <array>
#include <string_view>

#include "ofd/package/crc32.h"

namespace ofd {
namespace {

// Most significant byte first, as PNG stores integers: 13 becomes 0, 0, 0, 13.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

void put_chunk(std::vector<std::uint8_t>& out, std::string_view type,
               const std::vector<std::uint8_t>& data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  // The CRC covers type and data but not the length, so those two are joined first.
  std::vector<std::uint8_t> body(type.begin(), type.end());
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  put_u32(out, crc32_of(body));
}

std::vector<std::uint8_t> build_png() {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr;
  put_u32(ihdr, 1);
  put_u32(ihdr, 1);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // depth 8, RGBA, deflate, filter 0, no interlace
  put_chunk(out, "IHDR", ihdr);
  const std::array<std::uint8_t, 5> scanline = {0, 0, 0, 0, 0};  // filter byte + one pixel
  // compressBound gives the worst-case size; compress then sets `size` to the real one. Without
  // the resize below, unused bytes would end up in the chunk.
  uLongf size = compressBound(scanline.size());
  std::vector<std::uint8_t> idat(size);
  compress(idat.data(), &size, scanline.data(), scanline.size());
  idat.resize(size);
  put_chunk(out, "IDAT", idat);
  put_chunk(out, "IEND", {});
  return out;
}

}  // namespace

const std::vector<std::uint8_t>& placeholder_png() {
  // Built on the first call only; later calls return a reference to the same vector.
  static const std::vector<std::uint8_t> png = build_png();
  return png;
}

}  // namespace ofd
