#include "ofd/render/png_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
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

// Every speed, layout and filter, deflated as one buffer or as a stream,
// gives PNGs that libpng decodes to exactly the pixels given (an RGB one
// opaque, a grey one also grey), whatever the size, including single rows
// and columns and widths not a multiple of four.
TEST(PngWriterTest, EveryWayOfWritingDecodesToThePixelsGiven) {
  const struct {
    std::uint32_t width, height;
  } sizes[] = {{1, 1}, {7, 3}, {1, 40}, {333, 1}, {300, 200}};
  for (const PngPixels layout : {PngPixels::kRgba, PngPixels::kRgb, PngPixels::kGray}) {
    const std::size_t channels = layout == PngPixels::kGray ? 1 : layout == PngPixels::kRgb ? 3 : 4;
    for (const PngSpeed speed : {PngSpeed::kFastest, PngSpeed::kFast}) {
      for (const PngFilter filter : {PngFilter::kNone, PngFilter::kSub}) {
        // 0 sends every image down the streaming way.
        for (const std::size_t limit : {internal::kPngWholeBufferLimit, std::size_t{0}}) {
          for (const auto& size : sizes) {
            RgbaImage img = pattern(size.width, size.height);
            for (std::size_t i = 0; i < img.pixels.size() && channels < 4; i += 4) {
              img.pixels[i + 3] = 255;
              if (channels == 1) img.pixels[i + 1] = img.pixels[i + 2] = img.pixels[i];
            }
            const PngOptions options{speed, layout, filter};
            auto png = internal::write_png_limited(img.width, img.height, [&](std::uint32_t y, std::uint8_t* out) {
              const std::uint8_t* row = img.pixels.data() + std::size_t{y} * img.width * 4;
              for (std::uint32_t x = 0; x < img.width; ++x) std::copy_n(row + x * 4, channels, out + x * channels);
            }, options, limit);
            const std::string what = std::to_string(size.width) + "x" + std::to_string(size.height) + " channels " +
                                     std::to_string(channels) + " filter " +
                                     std::to_string(static_cast<int>(filter)) + " limit " + std::to_string(limit);
            ASSERT_TRUE(png) << what;
            EXPECT_EQ((*png)[25], channels == 1 ? 0 : channels == 3 ? 2 : 6) << "colour type in the header, " << what;
            auto back = decode_image_as(ImageKind::kPng, *png);
            ASSERT_TRUE(back) << what << ": " << back.error().display();
            EXPECT_EQ(back->width, img.width);
            EXPECT_EQ(back->height, img.height);
            EXPECT_EQ(back->pixels, img.pixels) << what;
          }
        }
      }
    }
  }
}

TEST(PngWriterTest, AnImageWithoutPixelsFails) {
  auto rows = [](std::uint32_t, std::uint8_t*) {};
  for (const PngSpeed speed : {PngSpeed::kFastest, PngSpeed::kFast}) {
    EXPECT_FALSE(write_png(0, 10, rows, {.speed = speed}));
    EXPECT_FALSE(write_png(10, 0, rows, {.speed = speed}));
  }
}

}  // namespace
}  // namespace ofd
