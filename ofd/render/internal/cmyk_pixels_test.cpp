// Converting CMYK pixels through a profile gives every pixel the colour its
// own CMYK value gives, however the image repeats its colours.
#include "ofd/render/internal/cmyk_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "ofd/render/testing/cmyk_profile.h"

namespace ofd::internal {
namespace {

// A CMYK printer profile whose colour depends on every ink: each corner of
// the ink cube a Lab colour of its own.
std::vector<std::uint8_t> ink_dependent_profile() {
  std::vector<cmsUInt16Number> corners;
  for (int corner = 0; corner < 16; ++corner) {
    const int inks = __builtin_popcount(static_cast<unsigned>(corner));
    corners.push_back(static_cast<cmsUInt16Number>(0xFFFF - inks * 0x3800));              // L falls with ink
    corners.push_back(static_cast<cmsUInt16Number>(0x8080 + ((corner & 3) - 1) * 0x1800));   // a
    corners.push_back(static_cast<cmsUInt16Number>(0x8080 + ((corner >> 2) - 1) * 0x1400));  // b
  }
  return testing::corner_cmyk_profile(std::move(corners));
}

TEST(CmykPixels, EveryPixelGetsTheColourOfItsOwnValue) {
  const std::vector<std::uint8_t> profile = ink_dependent_profile();
  // More distinct colours than any memo of recent colours holds, each met
  // many times, in rows of an odd width.
  constexpr std::uint32_t kColours = 100'000;
  std::mt19937 random(7);
  std::vector<std::uint8_t> palette(std::size_t{kColours} * 4);
  for (std::uint8_t& b : palette) b = static_cast<std::uint8_t>(random());
  for (bool inverted : {false, true}) {
    // The palette alone, one row: every colour converted once.
    std::vector<std::uint8_t> expected = palette;
    ASSERT_TRUE(cmyk_to_rgba(expected, kColours, inverted, profile));

    constexpr std::uint32_t kWidth = 257;
    constexpr std::uint32_t kHeight = 4200;  // over a million pixels: converted in two halves
    std::vector<std::uint32_t> picks(std::size_t{kWidth} * kHeight);
    std::vector<std::uint8_t> image(picks.size() * 4);
    for (std::size_t i = 0; i < picks.size(); ++i) {
      // Runs of one colour and jumps across the palette, as in a photograph.
      picks[i] = i % 5 == 0 || i == 0 ? random() % kColours : picks[i - 1];
      std::memcpy(image.data() + i * 4, palette.data() + std::size_t{picks[i]} * 4, 4);
    }
    ASSERT_TRUE(cmyk_to_rgba(image, kWidth, inverted, profile));
    int wrong = 0;
    for (std::size_t i = 0; i < picks.size(); ++i) {
      wrong += std::memcmp(image.data() + i * 4, expected.data() + std::size_t{picks[i]} * 4, 4) != 0;
    }
    EXPECT_EQ(wrong, 0) << "inverted " << inverted;
  }
  // The colours do depend on the inks (the check above would hold for a
  // profile of one colour too).
  std::vector<std::uint8_t> two = {0, 0, 0, 0, 255, 0, 0, 0};
  ASSERT_TRUE(cmyk_to_rgba(two, 2, false, profile));
  EXPECT_NE(std::memcmp(two.data(), two.data() + 4, 4), 0);
  EXPECT_EQ(two[3], 255);
}

// Transforms are kept across calls: a pixel converted after other profiles
// and the other inversion still gets the colour of its own profile and
// inversion.
TEST(CmykPixels, EachProfileAndInversionKeepsItsOwnColours) {
  const std::vector<std::uint8_t> inked = ink_dependent_profile();
  std::vector<cmsUInt16Number> grey;  // L alone falls with ink
  for (int corner = 0; corner < 16; ++corner) {
    const int inks = __builtin_popcount(static_cast<unsigned>(corner));
    grey.insert(grey.end(), {static_cast<cmsUInt16Number>(0xFFFF - inks * 0x3000), 0x8080, 0x8080});
  }
  const std::vector<std::uint8_t> greys = testing::corner_cmyk_profile(std::move(grey));
  const std::vector<std::uint8_t> pixel = {200, 30, 90, 10};
  const std::vector<std::uint8_t> complement = {55, 225, 165, 245};
  auto convert = [](std::vector<std::uint8_t> px, bool inverted, const std::vector<std::uint8_t>& profile) {
    EXPECT_TRUE(cmyk_to_rgba(px, 1, inverted, profile));
    return px;
  };
  const auto inked_plain = convert(pixel, false, inked);
  const auto greys_plain = convert(pixel, false, greys);
  EXPECT_NE(inked_plain, greys_plain);
  // 255 means no ink when inverted: the complement, inverted, is the same colour.
  EXPECT_EQ(convert(complement, true, inked), inked_plain);
  EXPECT_EQ(convert(complement, true, greys), greys_plain);
  EXPECT_EQ(convert(pixel, false, inked), inked_plain);
  EXPECT_NE(convert(pixel, true, inked), inked_plain);
}

}  // namespace
}  // namespace ofd::internal
