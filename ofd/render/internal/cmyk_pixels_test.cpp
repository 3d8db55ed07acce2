// Converting CMYK pixels through a profile gives every pixel the colour its
// own CMYK value gives, however the image repeats its colours.
#include "ofd/render/internal/cmyk_pixels.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace ofd::internal {
namespace {

// A CMYK printer profile whose colour depends on every ink: two nodes an
// axis, each corner of the ink cube a Lab colour of its own.
std::vector<std::uint8_t> ink_dependent_profile() {
  cmsHPROFILE p = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(p, 2.1);
  cmsSetDeviceClass(p, cmsSigOutputClass);
  cmsSetColorSpace(p, cmsSigCmykData);
  cmsSetPCS(p, cmsSigLabData);
  std::vector<cmsUInt16Number> table;
  for (int corner = 0; corner < 16; ++corner) {
    const int inks = __builtin_popcount(static_cast<unsigned>(corner));
    table.push_back(static_cast<cmsUInt16Number>(0xFFFF - inks * 0x3800));          // L falls with ink
    table.push_back(static_cast<cmsUInt16Number>(0x8080 + ((corner & 3) - 1) * 0x1800));  // a
    table.push_back(static_cast<cmsUInt16Number>(0x8080 + ((corner >> 2) - 1) * 0x1400));  // b
  }
  cmsPipeline* lut = cmsPipelineAlloc(nullptr, 4, 3);
  cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocCLut16bit(nullptr, 2, 4, 3, table.data()));
  cmsWriteTag(p, cmsSigAToB0Tag, lut);
  cmsPipelineFree(lut);
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(p, nullptr, &size);
  std::vector<std::uint8_t> bytes(size);
  cmsSaveProfileToMem(p, bytes.data(), &size);
  cmsCloseProfile(p);
  return bytes;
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
    constexpr std::uint32_t kHeight = 1200;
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

}  // namespace
}  // namespace ofd::internal
