/*
 * Runs known and refused signatures through the MIME lookup, then a file too short to be judged.
 */
#include "ofd/render/font_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ofd {
namespace {

// Pads the signature with zeros to 64 bytes, so that the length check passes and only the leading
// bytes decide the result.
std::vector<std::uint8_t> bytes_of(std::string head) {
  head.resize(64, '\0');
  return {head.begin(), head.end()};
}

TEST(FontFormatTest, MimeTypeComesFromTheBytes) {
  struct Case {
    std::string head;
    std::optional<std::string_view> mime;
  } cases[] = {
      {std::string("\0\1\0\0", 4), "font/ttf"},
      {"true", "font/ttf"},
      {"OTTO", "font/otf"},
      {"wOFF", "font/woff"},
      {"wOF2", "font/woff2"},
      // A bare CFF program (header 1.0, size 4): not a font a web view loads.
      {std::string("\1\0\4\3", 4), std::nullopt},
      {"ttcf", std::nullopt},
      {"%!PS-AdobeFont-1.0", std::nullopt},
      {"\x89PNG", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(embeddable_font_mime(bytes_of(c.head)), c.mime) << c.head;
  // The signature is right, but 4 bytes are fewer than the 12 required, so the length check
  // refuses it.
  EXPECT_EQ(embeddable_font_mime(std::vector<std::uint8_t>{'O', 'T', 'T', 'O'}), std::nullopt);
}

}  // namespace
}  // namespace ofd
