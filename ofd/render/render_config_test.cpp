/*
 * Pins the exact text and numbers that the rendering helpers produce: the settings' debug form,
 * image format codes, packed colours, data URIs and font MIME types. Most tests walk a table of
 * inputs and expected results, printing the failing input. The cases gather at the edges, where a
 * fallback, clamp or change of notation takes over.
 */
#include "ofd/render/render_config.h"

#include <gtest/gtest.h>

#include <limits>

#include "ofd/render/cached_image.h"
#include "ofd/render/render_util.h"

namespace ofd {
namespace {

TEST(RenderConfigTest, DebugFormListsFieldsInOrder) {
  RenderConfig c;
  c.backend_type = BackendType::kBitmap;
  c.scale = 1e16;
  c.page_margin = 0.00001;
  EXPECT_EQ(debug_string(c),
            "RenderConfig { dpi: 96.0, scale: 1e16, background_color: " + c.background_color.debug_string() +
                ", render_background: true, render_templates: false, render_annotations: true, "
                "antialias: true, max_texture_size: (4096, 4096), image_cache_size: 100, "
                "backend_type: Bitmap, page_margin: 1e-5 }");
  EXPECT_EQ(backend_type_name(BackendType::kWebGpu), "WebGPU");
  // Whole numbers keep ".0" and negative zero its sign. Plain notation holds at 0.0001 and
  // 9999999999999998; 0.00001 and 1e16, set above, already take an exponent.
  struct Case {
    double v;
    const char* text;
  } numbers[] = {{96, "96.0"},      {0.5, "0.5"},     {-0.0, "-0.0"},    {0.0001, "0.0001"},
                 {1.5e16, "1.5e16"}, {-2e-7, "-2e-7"}, {9999999999999998, "9999999999999998.0"}};
  for (const auto& n : numbers) {
    c.dpi = n.v;
    // The comma ends the match, so "0.5" cannot pass on a longer number such as 0.55.
    EXPECT_NE(debug_string(c).find(std::string("dpi: ") + n.text + ","), std::string::npos) << n.text;
  }
}

TEST(RenderConfigTest, ImageFormatCodes) {
  // Letter case is ignored, and an unlisted name ("svg") or none at all falls back to PNG.
  struct Case {
    std::optional<std::string_view> text;
    ImageFormatCode code;
  } cases[] = {
      {"png", ImageFormatCode::kPng},   {"JPG", ImageFormatCode::kJpeg}, {"jpeg", ImageFormatCode::kJpeg},
      {"BMP", ImageFormatCode::kBmp},   {"tif", ImageFormatCode::kTiff}, {"TIFF", ImageFormatCode::kTiff},
      {"gif", ImageFormatCode::kGif},   {"WebP", ImageFormatCode::kWebP}, {"svg", ImageFormatCode::kPng},
      {"GBIG2", ImageFormatCode::kJbig2}, {"jb2", ImageFormatCode::kJbig2}, {std::nullopt, ImageFormatCode::kPng},
  };
  for (const auto& c : cases) EXPECT_EQ(image_format_code(c.text), c.code) << c.text.value_or("none");
  EXPECT_EQ(image_mime_type(ImageFormatCode::kOther), "image/png");
  EXPECT_EQ(image_mime_type(ImageFormatCode::kTiff), "image/tiff");
}

TEST(RenderConfigTest, ColorToArgbClampsAndTruncates) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Channels are clamped to 0..1, scaled by 255 and cut, not rounded: 0.5 gives 127.5, hence 0x7F,
  // and 0.999 gives 254.7, hence 0xFE. NaN becomes 0, and grey repeats its first component.
  struct Case {
    Color color;
    std::uint32_t argb;
  } cases[] = {
      {Color{ColorSpaceType::kRgb, {1, 0, 0, 0}, 1}, 0xFFFF0000},
      {Color{ColorSpaceType::kRgb, {0.5, 0.999, 2, 0}, 0.5}, 0x7F7FFEFF},
      {Color{ColorSpaceType::kRgb, {-1, nan, 0, 0}, nan}, 0x00000000},
      {Color{ColorSpaceType::kGray, {0.5, 0, 0, 0}, 1}, 0xFF7F7F7F},
  };
  for (const auto& c : cases) EXPECT_EQ(color_to_argb(c.color), c.argb) << c.color.debug_string();
  EXPECT_EQ(to_data_uri(std::vector<std::uint8_t>{'f', 'o'}, "image/png"), "data:image/png;base64,Zm8=");
}

TEST(RenderConfigTest, FontMimeTypesFromTheFileLocation) {
  // Only a dot inside the last path component, and not at its start, begins an extension:
  // "dir.v2/font" and "Res/.otf" have none and get the font/ttf default. An empty or unknown
  // extension gives the generic type.
  struct Case {
    const char* location;
    const char* mime;
  } cases[] = {
      {"Res/font_1.TTF", "font/ttf"},          {"a.woff2", "font/woff2"},  {"a.woff", "font/woff"},
      {"font_17.otf", "font/otf"},             {"Res/font", "font/ttf"},   {"x.otc", "application/octet-stream"},
      {"dir.v2/font", "font/ttf"},             {"a.", "application/octet-stream"}, {"Res/.otf", "font/ttf"},
  };
  for (const auto& c : cases) EXPECT_EQ(font_mime_type(c.location), c.mime) << c.location;
}

}  // namespace
}  // namespace ofd
