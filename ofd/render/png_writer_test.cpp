#include "ofd/render/png_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ofd/render/image_codec.h"

namespace ofd {
namespace {

// An image whose pixels differ from row to row and across the alpha range,
// so that a lost, shifted or unfiltered-wrongly row shows.
RgbaImage pattern(std::uint32_t width, std::uint32_t height) {
  RgbaImage img{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
  for (std::size_t i = 0; i < img.pixels.size(); ++i) {
    img.pixels[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
  }
  // A flat band, the usual content of a rendered page.
  for (std::uint32_t y = height / 2; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint8_t* p = img.pixels.data() + (std::size_t{y} * width + x) * 4;
      p[0] = p[1] = p[2] = p[3] = 255;
    }
  }
  return img;
}

// Both speeds and both layouts give PNGs that decode to exactly the pixels
// given (an RGB one opaque), whatever the size, including single rows and
// columns and widths not a multiple of four.
TEST(PngWriterTest, EverySpeedAndLayoutDecodesToThePixelsGiven) {
  const struct {
    std::uint32_t width, height;
  } sizes[] = {{1, 1}, {7, 3}, {1, 40}, {333, 1}, {300, 200}};
  for (const PngPixels layout : {PngPixels::kRgba, PngPixels::kRgb}) {
    const std::size_t channels = layout == PngPixels::kRgb ? 3 : 4;
    for (const PngSpeed speed : {PngSpeed::kFastest, PngSpeed::kFast}) {
      for (const auto& size : sizes) {
        RgbaImage img = pattern(size.width, size.height);
        if (channels == 3) {
          for (std::size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
        }
        auto png = write_png(img.width, img.height, [&](std::uint32_t y, std::uint8_t* out) {
          const std::uint8_t* row = img.pixels.data() + std::size_t{y} * img.width * 4;
          for (std::uint32_t x = 0; x < img.width; ++x) std::copy_n(row + x * 4, channels, out + x * channels);
        }, speed, layout);
        ASSERT_TRUE(png) << size.width << "x" << size.height;
        auto back = decode_image_as(ImageKind::kPng, *png);
        ASSERT_TRUE(back) << size.width << "x" << size.height << ": " << back.error().display();
        EXPECT_EQ(back->width, img.width);
        EXPECT_EQ(back->height, img.height);
        EXPECT_EQ(back->pixels, img.pixels) << size.width << "x" << size.height << " channels " << channels;
      }
    }
  }
}

TEST(PngWriterTest, AnImageWithoutPixelsFails) {
  auto rows = [](std::uint32_t, std::uint8_t*) {};
  for (const PngSpeed speed : {PngSpeed::kFastest, PngSpeed::kFast}) {
    EXPECT_FALSE(write_png(0, 10, rows, speed));
    EXPECT_FALSE(write_png(10, 0, rows, speed));
  }
}

}  // namespace
}  // namespace ofd
