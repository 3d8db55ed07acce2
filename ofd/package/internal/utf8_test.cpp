#include "ofd/package/internal/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace ofd::internal {
namespace {

// Faults are found at their byte index wherever they fall among runs of
// ASCII (read eight bytes at a time) and multi-byte characters.
TEST(Utf8Test, FaultsAreFoundAtTheirIndexAfterAnyRunOfAscii) {
  const struct {
    const char* tail;
    std::size_t fault_at;  // within the tail
    std::size_t error_len;
  } tails[] = {
      {"\xFF", 0, 1},
      {"\xE4\xB8\xAD\xFF", 3, 1},           // after a whole 中
      {"\xE4\xB8", 0, 0},                   // ends inside a character
      {"\xED\xA0\x80", 0, 1},               // a surrogate
      {"abc\xC0\xAF", 3, 1},                // an overlong form
      {"\xE4\xB8\xAD" "abcdefghij\x80", 13, 1},
  };
  for (std::size_t prefix = 0; prefix <= 17; ++prefix) {
    for (const auto& t : tails) {
      const std::string text = std::string(prefix, 'x') + t.tail;
      const auto fault = find_utf8_fault(text);
      ASSERT_TRUE(fault) << "prefix " << prefix << ", tail " << t.tail;
      EXPECT_EQ(fault->valid_up_to, prefix + t.fault_at) << "prefix " << prefix;
      EXPECT_EQ(fault->error_len, t.error_len) << "prefix " << prefix;
    }
    EXPECT_FALSE(find_utf8_fault(std::string(prefix, 'x')));
    EXPECT_FALSE(find_utf8_fault(std::string(prefix, 'x') + "\xE4\xB8\xAD" + std::string(prefix, 'y')));
  }
}

}  // namespace
}  // namespace ofd::internal
