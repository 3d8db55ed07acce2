#include "ofd/render/raster/internal/surface_png.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ofd/render/image_codec.h"

namespace ofd::raster {
namespace {

// A surface of premultiplied ARGB words with `pad` words of junk after
// each row, so that a writer reading past a row's width shows.
struct Surface {
  int width, height, stride;
  std::vector<std::uint32_t> words;
};

Surface make_surface(int width, int height, const std::function<std::uint32_t(int, int)>& pixel, int pad = 3) {
  Surface s{width, height, (width + pad) * 4, {}};
  s.words.assign(static_cast<std::size_t>(width + pad) * height, 0x12345678u);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) s.words[static_cast<std::size_t>(y) * (width + pad) + x] = pixel(x, y);
  }
  return s;
}

// Shades of grey that vary along both axes, as antialiased text does.
std::uint32_t grey_at(int x, int y) {
  const std::uint32_t v = static_cast<std::uint32_t>((x * 37 + y * 11) % 256);
  return 0xFF000000u | (v << 16) | (v << 8) | v;
}

// The layout follows what the pixels need, decided by every row (the last
// one included), and the PNG decodes to exactly the page's pixels with the
// premultiplication undone, for widths around the four-pixel steps.
TEST(SurfacePngTest, SmallestLayoutKeepsEveryPixel) {
  const struct Case {
    const char* name;
    std::uint8_t colour_type;
    std::function<std::uint32_t(int, int, int, int)> pixel;  // x, y, width, height
  } cases[] = {
      {"grey page", 0, [](int x, int y, int, int) { return grey_at(x, y); }},
      {"one red pixel in the last row", 2,
       [](int x, int y, int w, int h) { return x == w - 1 && y == h - 1 ? 0xFFFF0000u : grey_at(x, y); }},
      {"colours everywhere", 2,
       [](int x, int y, int, int) { return 0xFF000000u | static_cast<std::uint32_t>(x * 7919 + y * 104729) % 0x1000000u; }},
      {"one transparent pixel in the last row", 6,
       [](int x, int y, int w, int h) { return x == w - 1 && y == h - 1 ? 0u : grey_at(x, y); }},
  };
  for (const Case& c : cases) {
    for (const int width : {1, 3, 4, 5, 7, 8, 33}) {
      const int height = 3;
      const Surface s = make_surface(width, height, [&](int x, int y) { return c.pixel(x, y, width, height); });
      const std::string what = std::string(c.name) + ", width " + std::to_string(width);
      auto png = argb_surface_png(reinterpret_cast<const unsigned char*>(s.words.data()), width, height, s.stride);
      ASSERT_TRUE(png) << what;
      EXPECT_EQ((*png)[25], c.colour_type) << what;
      auto back = decode_image_as(ImageKind::kPng, *png);
      ASSERT_TRUE(back) << what;
      ASSERT_EQ(back->pixels.size(), static_cast<std::size_t>(width) * height * 4) << what;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const std::uint8_t* p = back->pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
          const std::uint32_t argb = (std::uint32_t{p[3]} << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
          EXPECT_EQ(argb, c.pixel(x, y, width, height)) << what << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(SurfacePngTest, HalfTransparentPixelsAreUnpremultiplied) {
  // Half-transparent red stored premultiplied as 0x80800000.
  const Surface s = make_surface(2, 1, [](int x, int) { return x == 0 ? 0x80800000u : 0xFF0000FFu; });
  auto png = argb_surface_png(reinterpret_cast<const unsigned char*>(s.words.data()), 2, 1, s.stride);
  ASSERT_TRUE(png);
  auto back = decode_image_as(ImageKind::kPng, *png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels, (std::vector<std::uint8_t>{255, 0, 0, 128, 0, 0, 255, 255}));
}

TEST(SurfacePngTest, NoPixelsFail) {
  const std::uint32_t word = 0xFFFFFFFFu;
  const auto* data = reinterpret_cast<const unsigned char*>(&word);
  EXPECT_FALSE(argb_surface_png(nullptr, 1, 1, 4));
  EXPECT_FALSE(argb_surface_png(data, 0, 1, 4));
  EXPECT_FALSE(argb_surface_png(data, 1, 0, 4));
}

}  // namespace
}  // namespace ofd::raster
