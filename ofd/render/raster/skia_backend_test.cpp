#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ofd/render/image_codec.h"
#include "ofd/render/internal/sample_entry_for_tests.h"
#include "ofd/render/render_backend.h"

namespace ofd {
namespace {

using ::testing::HasSubstr;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Page page_of(std::string box) {
  Page p;
  p.area.physical_box = std::move(box);
  return p;
}

Color rgb(double r, double g, double b, double a = 1) { return Color{ColorSpaceType::kRgb, {r, g, b, 0}, a}; }

// Straight RGBA of pixel (x, y) of a decoded PNG.
std::uint32_t rgba_at(const RgbaImage& img, std::uint32_t x, std::uint32_t y) {
  const std::uint8_t* p = img.pixels.data() + (std::size_t{y} * img.width + x) * 4;
  return (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

struct Rendered {
  RgbaImage image;
  RenderStats stats;
  std::string stdout_text;
};

// Renders one 100 x 50 mm page at scale 2 with `draw` and decodes the PNG.
template <class F>
Rendered render(F&& draw, RenderConfig config = {}) {
  config.scale = 2;
  config.antialias = false;
  testing::internal::CaptureStdout();
  auto backend = make_skia_backend(config);
  EXPECT_TRUE(backend->begin_render(config));
  EXPECT_TRUE(backend->begin_page(page_of("0 0 100 50"), config));
  draw(*backend);
  EXPECT_TRUE(backend->end_page());
  EXPECT_TRUE(backend->end_render());
  Rendered r;
  r.stdout_text = testing::internal::GetCapturedStdout();
  auto png = backend->output();
  EXPECT_TRUE(png);
  auto img = decode_image(*png);
  EXPECT_TRUE(img) << (img ? "" : img.error().text());
  if (img) r.image = std::move(*img);
  r.stats = backend->stats();
  return r;
}

void square(RenderBackend& b, double x, double y, double size) {
  ASSERT_TRUE(b.begin_path());
  ASSERT_TRUE(b.move_to(x, y));
  ASSERT_TRUE(b.line_to(x + size, y));
  ASSERT_TRUE(b.line_to(x + size, y + size));
  ASSERT_TRUE(b.line_to(x, y + size));
  ASSERT_TRUE(b.close_path());
}

TEST(SkiaBackendTest, PageIsAPngOfTheScaledSizeWithItsBackground) {
  Rendered r = render([](RenderBackend&) {});
  EXPECT_EQ(r.image.width, 200u);
  EXPECT_EQ(r.image.height, 100u);
  EXPECT_EQ(rgba_at(r.image, 0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(rgba_at(r.image, 199, 99), 0xFFFFFFFFu);
  EXPECT_THAT(r.stdout_text, HasSubstr("skia begin_render: RenderConfig { dpi: 96.0, scale: 2.0,"));
  EXPECT_THAT(r.stdout_text, HasSubstr("skia begin_page: 200, 100, 2\nskia end_page\nskia end_render len:"));
  EXPECT_EQ(r.stats.page_count, 1u);
}

TEST(SkiaBackendTest, FillsStrokesAndTheirColours) {
  Rendered r = render([](RenderBackend& b) {
    DrawParams p;
    p.fill_color = rgb(1, 0, 0);
    p.stroke_color = rgb(0, 0, 1);
    p.stroke_width = 2;
    ASSERT_TRUE(b.set_draw_params(p));
    square(b, 10, 10, 20);
    ASSERT_TRUE(b.fill_and_stroke_path(FillRule::kNonZero));
    square(b, 50, 10, 20);
    ASSERT_TRUE(b.stroke_path());
    // Without a fill colour a fill paints nothing visible.
    ASSERT_TRUE(b.set_draw_params(DrawParams{}));
    square(b, 80, 10, 10);
    ASSERT_TRUE(b.fill_path(FillRule::kNonZero));
    // A quadratic is drawn, as a cubic.
    p.fill_color = rgb(0, 1, 0);
    ASSERT_TRUE(b.set_draw_params(p));
    ASSERT_TRUE(b.begin_path());
    ASSERT_TRUE(b.move_to(10, 45));
    ASSERT_TRUE(b.quad_to(20, 35, 30, 45));
    ASSERT_TRUE(b.close_path());
    ASSERT_TRUE(b.fill_path(FillRule::kNonZero));
  });
  EXPECT_EQ(rgba_at(r.image, 40, 40), 0xFF0000FFu);     // inside the filled square: red
  EXPECT_EQ(rgba_at(r.image, 20, 40), 0x0000FFFFu);     // on its left edge: blue stroke
  EXPECT_EQ(rgba_at(r.image, 120, 40), 0xFFFFFFFFu);    // inside the stroked-only square
  EXPECT_EQ(rgba_at(r.image, 100, 40), 0x0000FFFFu);    // its edge
  EXPECT_EQ(rgba_at(r.image, 170, 30), 0xFFFFFFFFu);    // transparent fill
  EXPECT_EQ(rgba_at(r.image, 40, 86), 0x00FF00FFu);     // under the curve
  EXPECT_EQ(r.stats.path_count, 4u);
  EXPECT_EQ(r.stats.draw_call_count, 4u);
}

TEST(SkiaBackendTest, HostileValuesAreSkippedNotFatal) {
  Rendered r = render([](RenderBackend& b) {
    DrawParams p;
    p.fill_color = rgb(1, 0, 0);
    p.dash_pattern = std::vector<double>{1, -1};  // rejected: keeps no dash
    p.stroke_width = kNaN;
    p.miter_limit = -3;
    p.opacity = kNaN;
    ASSERT_TRUE(b.set_draw_params(p));
    square(b, kNaN, 0, 10);
    ASSERT_TRUE(b.fill_path(FillRule::kNonZero));
    square(b, 1e30, -1e30, 1e35);  // finite, far beyond any surface
    ASSERT_TRUE(b.stroke_path());
    ASSERT_TRUE(b.draw_image(-1e300, 0, 1e300, 1, CachedImage{{1}, "x", 1, 1, ImageFormatCode::kPng}, std::nullopt));
    ASSERT_TRUE(b.fill_rect(0, 0, 10, 10, rgb(1, 0, 0), Matrix::create(0, 0, 0, 0, 0, 0)));
    ASSERT_TRUE(b.fill_rect(0, 0, 10, 10, rgb(1, 0, 0), Matrix::create(1e300, 0, 0, 1, 0, 0)));
    ASSERT_TRUE(b.pop_translate());  // unmatched
    ASSERT_TRUE(b.push_translate(kNaN, 1));
    ASSERT_TRUE(b.pop_translate());
    Font font;
    font.size = "1e30";
    const Glyph g[] = {{0.0, 0.0, U'A'}};
    ASSERT_TRUE(b.draw_glyphs(1, 1, g, font, Matrix::create(kNaN, 0, 0, 1, 0, 0)));
    ASSERT_TRUE(b.draw_glyphs(1, 1, g, font, Matrix{}));
    // The page still draws after all of that.
    ASSERT_TRUE(b.fill_rect(90, 40, 10, 10, rgb(0, 1, 0), std::nullopt));
  });
  EXPECT_EQ(rgba_at(r.image, 10, 10), 0xFFFFFFFFu);
  EXPECT_EQ(rgba_at(r.image, 190, 90), 0x00FF00FFu);
}

TEST(SkiaBackendTest, PageSizeIsBounded) {
  struct Case {
    std::string box;
    double scale;
  } cases[] = {{"0 0 0 297", 1}, {"0 0 210 297", 0}, {"0 0 210 297", -1}, {"0 0 210 297", kNaN},
               {"0 0 0.4 10", 1}, {"0 0 5000 10", 1}, {"0 0 210 297", 1e12}};
  for (const auto& c : cases) {
    RenderConfig config;
    config.scale = c.scale;
    testing::internal::CaptureStdout();
    auto b = make_skia_backend(config);
    ASSERT_TRUE(b->begin_render(config));
    auto s = b->begin_page(page_of(c.box), config);
    testing::internal::GetCapturedStdout();
    ASSERT_FALSE(s) << c.box << " @" << c.scale;
    EXPECT_EQ(s.error().display(), "Unsupported feature: 创建Skia表面失败");
    EXPECT_EQ(b->stats().page_count, 0u);
  }
  RenderConfig config;
  config.max_texture_size = {300, 300};
  testing::internal::CaptureStdout();
  auto b = make_skia_backend(config);
  EXPECT_TRUE(b->begin_page(page_of("0 0 300 300"), config));
  EXPECT_FALSE(b->begin_page(page_of("0 0 301 300"), config));
  testing::internal::GetCapturedStdout();
}

TEST(SkiaBackendTest, ImagesAndText) {
  auto gif = render_internal::sample_entry("c5-6.1.001-entries-all-stored.ofd", "Doc_0/Res/image_26.gif");
  ASSERT_FALSE(gif.empty());
  RgbaImage blue{1, 1, {0, 0, 255, 255}};
  auto png = encode_png(blue);
  ASSERT_TRUE(png);
  Rendered r = render([&](RenderBackend& b) {
    CachedImage img{*png, "blue", 1, 1, ImageFormatCode::kPng};
    ASSERT_TRUE(b.draw_image(0, 0, 10, 10, img, std::nullopt));
    ASSERT_TRUE(b.draw_image(0, 0, 10, 10, img, Matrix::create(1, 0, 0, 1, 10, 0)));
    ASSERT_TRUE(b.draw_image(20, 0, 10, 10, CachedImage{gif, "g", 1, 1, ImageFormatCode::kGif}, std::nullopt));
    ASSERT_TRUE(b.draw_image(0, 0, 10, 10, CachedImage{{1, 2, 3}, "bad", 1, 1, ImageFormatCode::kPng}, std::nullopt));
    DrawParams p;
    p.font_name = "宋体";
    p.fill_color = rgb(1, 0, 0);
    ASSERT_TRUE(b.set_draw_params(p));
    Font font;
    font.size = "20";
    const Glyph glyphs[] = {{0.0, 0.0, U'中'}, {std::nullopt, 0.0, U'国'}};
    ASSERT_TRUE(b.draw_glyphs(40, 30, glyphs, font, Matrix{}));
  });
  EXPECT_EQ(rgba_at(r.image, 10, 10), 0x0000FFFFu);
  EXPECT_EQ(rgba_at(r.image, 30, 10), 0x0000FFFFu);
  EXPECT_THAT(r.stdout_text, HasSubstr("无法获取图片数据\n"));
  EXPECT_EQ(r.stats.image_count, 3u);
  EXPECT_EQ(r.stats.text_count, 1u);
  // Both characters are drawn in red, the second after the first (its
  // advance), not on top of it.
  int first = 0, second = 0;
  for (std::uint32_t y = 20; y < 62; ++y) {
    for (std::uint32_t x = 80; x < 120; ++x) first += (rgba_at(r.image, x, y) >> 24) > 200 && ((rgba_at(r.image, x, y) >> 8) & 0xFF) < 60;
    for (std::uint32_t x = 120; x < 160; ++x) second += (rgba_at(r.image, x, y) >> 24) > 200 && ((rgba_at(r.image, x, y) >> 8) & 0xFF) < 60;
  }
  EXPECT_GT(first, 40);
  EXPECT_GT(second, 40);
}

TEST(SkiaBackendTest, OutputBeforeAndAfterRuns) {
  RenderConfig config;
  testing::internal::CaptureStdout();
  auto b = make_skia_backend(config);
  EXPECT_TRUE(b->is_raster());
  ASSERT_TRUE(b->begin_render(config));
  auto empty = b->output();
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  ASSERT_TRUE(b->begin_page(page_of("0 0 10 10"), config));
  ASSERT_TRUE(b->end_page());
  ASSERT_TRUE(b->end_render());
  auto first = b->output();
  ASSERT_TRUE(b->end_render());  // no surface: keeps the bytes
  EXPECT_EQ(*b->output(), *first);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(sniff_image_kind(*first), ImageKind::kPng);
}

}  // namespace
}  // namespace ofd
