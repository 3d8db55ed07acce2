#include "ofd/base/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace ofd {
namespace {

TEST(Base64Test, PadsToFour) {
  auto enc = [](std::string s) {
    std::vector<std::uint8_t> b(s.begin(), s.end());
    return base64_encode(b);
  };
  EXPECT_EQ(enc(""), "");
  EXPECT_EQ(enc("f"), "Zg==");
  EXPECT_EQ(enc("fo"), "Zm8=");
  EXPECT_EQ(enc("foo"), "Zm9v");
  EXPECT_EQ(enc("foobar"), "Zm9vYmFy");
  // Lengths around the six-byte steps and their tails.
  EXPECT_EQ(enc("foobarba"), "Zm9vYmFyYmE=");
  EXPECT_EQ(enc("foobarbaz"), "Zm9vYmFyYmF6");
  EXPECT_EQ(enc("foobarbazqux!"), "Zm9vYmFyYmF6cXV4IQ==");
  EXPECT_EQ(enc("Many hands make light work."), "TWFueSBoYW5kcyBtYWtlIGxpZ2h0IHdvcmsu");
  EXPECT_EQ(enc("\xFF\xFE\xFD"), "//79");
  // Appending past the string's capacity gives exactly the encoded length,
  // nothing of the grown capacity behind it.
  std::string grown = "data:image/png;base64,";
  append_base64(grown, std::vector<std::uint8_t>(20, 0));
  EXPECT_EQ(grown, "data:image/png;base64," + std::string(24, 'A') + "AAA=");
}

// Every 12-bit half of a 3-byte group, in both halves, decodes back through
// the standard alphabet.
TEST(Base64Test, RoundTripsEveryTwelveBitValue) {
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t v = 0; v < 4096; ++v) {
    const std::uint32_t group = (v << 12) | (4095 - v);
    bytes.push_back(static_cast<std::uint8_t>(group >> 16));
    bytes.push_back(static_cast<std::uint8_t>(group >> 8));
    bytes.push_back(static_cast<std::uint8_t>(group));
  }
  bytes.push_back(0xA5);  // a tail of one byte: two characters and padding
  const std::string text = base64_encode(bytes);
  ASSERT_EQ(text.size(), (bytes.size() + 2) / 3 * 4);
  const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> decoded;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=') break;
    const auto at = alphabet.find(c);
    ASSERT_NE(at, std::string_view::npos) << c;
    bits = (bits << 6) | static_cast<std::uint32_t>(at);
    count += 6;
    if (count >= 8) {
      count -= 8;
      decoded.push_back(static_cast<std::uint8_t>(bits >> count));
    }
  }
  EXPECT_EQ(decoded, bytes);
  EXPECT_TRUE(text.ends_with("pQ=="));
}

}  // namespace
}  // namespace ofd
