#include "ofd/base/utf8_decode.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ofd {
namespace {

// Each bad stretch is the longest start of a sequence that could still have
// become valid, and gives one U+FFFD; the byte that broke it starts anew.
TEST(Utf8Decode, OneReplacementPerMaximalBadStretch) {
  constexpr char32_t R = kReplacementChar;
  struct Case {
    std::string bytes;
    std::vector<char32_t> chars;
    std::size_t first_fault;
  };
  const Case cases[] = {
      {"", {}, 0},
      {"a\x7F", {U'a', 0x7F}, 2},
      {"\xC2\xA9", {0xA9}, 2},                       // two bytes
      {"\xE4\xB8\xAD", {0x4E2D}, 3},                 // three bytes
      {"\xF0\x9F\x98\x80", {0x1F600}, 4},            // four bytes
      {"\xF4\x8F\xBF\xBF", {0x10FFFF}, 4},           // the last scalar value
      {"\x80x", {R, U'x'}, 0},                       // a lone continuation byte
      {"\x80\x80", {R, R}, 0},                       // each continuation byte alone
      {"\xC0\xAF", {R, R}, 0},                       // C0 and C1 never start a sequence
      {"\xE0\x80\xAF", {R, R, R}, 0},                // overlong: E0 needs A0..BF next
      {"\xED\xA0\x80", {R, R, R}, 0},                // a surrogate: ED needs 80..9F next
      {"\xF4\x90\x80\x80", {R, R, R, R}, 0},         // past U+10FFFF
      {"\xF5\x80", {R, R}, 0},                       // F5..FF never start a sequence
      {"\xFF", {R}, 0},
      {"\xE4\xB8x", {R, U'x'}, 0},                   // cut short by an ASCII byte: one stretch
      {"\xF0\x9F\x98x", {R, U'x'}, 0},               // three bytes of four: one stretch
      {"\xE4\xB8\xE4\xB8\xAD", {R, 0x4E2D}, 0},      // a new lead byte starts anew
      {"a\xE4\xB8", {U'a', R}, 1},                   // cut short by the end
      {"\xC2", {R}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(decode_utf8(c.bytes), c.chars);
    EXPECT_EQ(first_utf8_fault(c.bytes), c.first_fault);
  }
}

TEST(Utf8Decode, StepsTellLengthAndWhetherTheEndCutTheSequence) {
  struct Case {
    std::string bytes;
    Utf8Char first;
  };
  const Case cases[] = {
      {"\xE4\xB8\xAD", {0x4E2D, 3, true, false}},
      {"\xE4\xB8x", {kReplacementChar, 2, false, false}},
      {"\xE4\xB8", {kReplacementChar, 2, false, true}},
      {"\xF0", {kReplacementChar, 1, false, true}},
      {"\xFE", {kReplacementChar, 1, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    const Utf8Char got = decode_utf8_at(c.bytes, 0);
    EXPECT_EQ(got.cp, c.first.cp);
    EXPECT_EQ(got.length, c.first.length);
    EXPECT_EQ(got.valid, c.first.valid);
    EXPECT_EQ(got.truncated, c.first.truncated);
  }
}

}  // namespace
}  // namespace ofd
