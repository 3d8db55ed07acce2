#include "ofd/base/bytes_hash.h"

#include <gtest/gtest.h>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ofd {
namespace {

// Whichever loop the processor gets, the value is XXH3's as this file's own
// (baseline) build computes it, across the sizes where XXH3 changes method:
// up to 16, 128 and 240 bytes, then its long, vectorised loop and its tail.
TEST(HashBytes, EqualsPlainXxh3AtEverySizeClass) {
  std::vector<std::uint8_t> bytes(1 << 20);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + (i >> 9));
  for (std::size_t size : {0, 1, 3, 4, 8, 9, 16, 17, 128, 129, 240, 241, 1024, 1025, 65'537, 1 << 20}) {
    SCOPED_TRACE(std::to_string(size) + " bytes");
    const std::span<const std::uint8_t> part(bytes.data(), size);
    EXPECT_EQ(hash_bytes(part), XXH3_64bits(part.data(), part.size()));
  }
  EXPECT_NE(hash_bytes(std::span<const std::uint8_t>(bytes.data(), 1000)),
            hash_bytes(std::span<const std::uint8_t>(bytes.data() + 1, 1000)));
}

}  // namespace
}  // namespace ofd
