/*
 * Walks the placeholder's bytes as a PNG reader would, checking the signature, the header fields
 * and then each chunk in turn. zlib's own crc32 and uncompress serve as the independent measure.
 */
#include "ofd/document/placeholder_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace ofd {
namespace {

// Reads four bytes from `at` without a bounds check, so the caller must know they exist.
std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

TEST(PlaceholderPng, IsOneTransparentRgbaPixel) {
  const auto& png = placeholder_png();
  // Signature 8, IHDR 12 + 13 = 25, and 12 bytes of framing each for IDAT and IEND; strictly
  // greater because IDAT also carries data.
  ASSERT_GT(png.size(), 8u + 25u + 12u + 12u);
  EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
            (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  // IHDR: width 1, height 1, depth 8, colour type 6, no interlace.
  EXPECT_EQ(be32(png, 8), 13u);
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(be32(png, 16), 1u);
  EXPECT_EQ(be32(png, 20), 1u);
  EXPECT_EQ(png[24], 8);
  EXPECT_EQ(png[25], 6);
  EXPECT_EQ(png[28], 0);
  // Every chunk's CRC holds and the IDAT inflates to one zero scanline.
  std::size_t at = 8;
  std::vector<std::string> types;
  while (at < png.size()) {
    const auto len = be32(png, at);
    const std::string type(png.begin() + at + 4, png.begin() + at + 8);
    types.push_back(type);
    // The sum starts at the type, 4 bytes in, and the stored CRC follows the data.
    EXPECT_EQ(crc32(0L, png.data() + at + 4, len + 4), be32(png, at + 8 + len)) << type;
    if (type == "IDAT") {
      // Larger than the 5 bytes expected, so an overlong scanline shows in raw_len.
      std::uint8_t raw[16];
      uLongf raw_len = sizeof raw;
      ASSERT_EQ(uncompress(raw, &raw_len, png.data() + at + 8, len), Z_OK);
      EXPECT_EQ(raw_len, 5u);
      for (uLongf i = 0; i < raw_len; ++i) EXPECT_EQ(raw[i], 0);
    }
    // Length, type and CRC add 12 bytes to the data: from IHDR at 8, the next chunk is at 8 + 12 +
    // 13 = 33.
    at += 12 + len;
  }
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
}

}  // namespace
}  // namespace ofd
