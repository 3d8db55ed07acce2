#include "app/components/drawing/internal/sip_hash.h"

#include <gtest/gtest.h>

#include <vector>

namespace app::internal {
namespace {

// The reference vector of the SipHash paper (SipHash-2-4, key 00..0f,
// message 00..0e) checks the rounds, the key and the length byte; the
// builder uses the same code with one and three rounds.
TEST(SipHashTest, MatchesThePapersVector) {
  std::vector<std::uint8_t> message;
  for (std::uint8_t i = 0; i < 15; ++i) message.push_back(i);
  EXPECT_EQ(sip_hash(2, 4, 0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL, message), 0xa129ca6149be45e5ULL);
}

TEST(SipHashTest, RoundsAndContentChangeTheHash) {
  const std::vector<std::uint8_t> a = {1, 2, 3}, b = {1, 2, 4};
  EXPECT_EQ(sip_hash(1, 3, 0, 0, a), sip_hash(1, 3, 0, 0, a));
  EXPECT_NE(sip_hash(1, 3, 0, 0, a), sip_hash(1, 3, 0, 0, b));
  EXPECT_NE(sip_hash(1, 3, 0, 0, a), sip_hash(2, 4, 0, 0, a));
}

}  // namespace
}  // namespace app::internal
