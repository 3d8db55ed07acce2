#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ofd/render/image_codec.h"
#include "ofd/render/internal/sample_entry_for_tests.h"
#include "ofd/render/raster/skia_backend.h"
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
  ::testing::internal::CaptureStdout();
  auto backend = make_skia_backend(config);
  EXPECT_TRUE(backend->begin_render(config));
  EXPECT_TRUE(backend->begin_page(page_of("0 0 100 50"), config));
  draw(*backend);
  EXPECT_TRUE(backend->end_page());
  EXPECT_TRUE(backend->end_render());
  Rendered r;
  r.stdout_text = ::testing::internal::GetCapturedStdout();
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
    ASSERT_TRUE(b.push_translate(kNaN, 1, BlendMode::kNormal));
    ASSERT_TRUE(b.pop_translate());
    Font font;
    font.size = "1e30";
    const Glyph g[] = {{0.0, 0.0, U'A'}};
    ASSERT_TRUE(b.draw_glyphs(1, 1, g, font, Matrix::create(kNaN, 0, 0, 1, 0, 0)));
    ASSERT_TRUE(b.draw_glyphs(1, 1, g, font, Matrix{}));
    // Noncharacters have no glyph: left out, as text and as a clip.
    font.size = "10";
    const Glyph nonchars[] = {{0.0, 0.0, U'\uFFFE'}, {std::nullopt, 0.0, U'\uFDD0'},
                              {std::nullopt, 0.0, U'\U0010FFFF'}, {std::nullopt, 0.0, U'A'}};
    ASSERT_TRUE(b.draw_glyphs(1, 1, nonchars, font, Matrix{}));
    ASSERT_TRUE(b.begin_path());
    ASSERT_TRUE(b.add_glyph_outlines(1, 1, nonchars, font, Matrix{}));
    ASSERT_TRUE(b.push_clip(FillRule::kNonZero));
    ASSERT_TRUE(b.pop_clip());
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
    ::testing::internal::CaptureStdout();
    auto b = make_skia_backend(config);
    ASSERT_TRUE(b->begin_render(config));
    auto s = b->begin_page(page_of(c.box), config);
    ::testing::internal::GetCapturedStdout();
    ASSERT_FALSE(s) << c.box << " @" << c.scale;
    EXPECT_EQ(s.error().display(), "Unsupported feature: 创建Skia表面失败");
    EXPECT_EQ(b->stats().page_count, 0u);
  }
  RenderConfig config;
  config.max_texture_size = {300, 300};
  ::testing::internal::CaptureStdout();
  auto b = make_skia_backend(config);
  EXPECT_TRUE(b->begin_page(page_of("0 0 300 300"), config));
  EXPECT_FALSE(b->begin_page(page_of("0 0 301 300"), config));
  ::testing::internal::GetCapturedStdout();
}

TEST(SkiaBackendTest, ImagesAndText) {
  auto gif = internal::sample_entry("c5-6.1.001-entries-all-stored.ofd", "Doc_0/Res/image_26.gif");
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

// A clip limits drawing to its inside until it is popped; clips nest by
// intersection, and an even-odd clip leaves its hole out.
TEST(SkiaBackendTest, ClipsLimitDrawingUntilPopped) {
  Rendered r = render([](RenderBackend& b) {
    square(b, 10, 10, 20);  // 10..30 mm
    ASSERT_TRUE(b.push_clip(FillRule::kNonZero));
    square(b, 20, 0, 40);  // 20..60 mm across
    ASSERT_TRUE(b.push_clip(FillRule::kNonZero));
    ASSERT_TRUE(b.fill_rect(0, 0, 100, 50, rgb(1, 0, 0), std::nullopt));
    ASSERT_TRUE(b.pop_clip());
    ASSERT_TRUE(b.pop_clip());
    // Outer square with an inner one: even-odd leaves the inner one out.
    square(b, 60, 5, 30);
    ASSERT_TRUE(b.move_to(70, 15));
    ASSERT_TRUE(b.line_to(80, 15));
    ASSERT_TRUE(b.line_to(80, 25));
    ASSERT_TRUE(b.line_to(70, 25));
    ASSERT_TRUE(b.close_path());
    ASSERT_TRUE(b.push_clip(FillRule::kEvenOdd));
    ASSERT_TRUE(b.fill_rect(0, 0, 100, 50, rgb(0, 0, 1), std::nullopt));
    ASSERT_TRUE(b.pop_clip());
    ASSERT_TRUE(b.pop_clip());  // unmatched: nothing happens
    // A clip with a point that is not finite hides everything.
    square(b, kNaN, 0, 10);
    ASSERT_TRUE(b.push_clip(FillRule::kNonZero));
    ASSERT_TRUE(b.fill_rect(0, 40, 10, 10, rgb(0, 1, 0), std::nullopt));
    ASSERT_TRUE(b.pop_clip());
    ASSERT_TRUE(b.fill_rect(90, 40, 10, 10, rgb(0, 1, 0), std::nullopt));
  });
  EXPECT_EQ(rgba_at(r.image, 50, 40), 0xFF0000FFu);   // 25 mm, 20 mm: in both clips
  EXPECT_EQ(rgba_at(r.image, 30, 40), 0xFFFFFFFFu);   // 15 mm: outside the second
  EXPECT_EQ(rgba_at(r.image, 50, 80), 0xFFFFFFFFu);   // 25 mm, 40 mm: outside the first
  EXPECT_EQ(rgba_at(r.image, 130, 20), 0x0000FFFFu);  // in the ring
  EXPECT_EQ(rgba_at(r.image, 150, 40), 0xFFFFFFFFu);  // in the hole
  EXPECT_EQ(rgba_at(r.image, 10, 90), 0xFFFFFFFFu);   // under the non-finite clip
  EXPECT_EQ(rgba_at(r.image, 190, 90), 0x00FF00FFu);  // after it was popped
}

// An image takes its alpha from the parameters set for it, never from the
// fill colour a path left in the paint; a dash pattern is drawn, an odd one
// repeated, and an unusable one leaves the line solid.
TEST(SkiaBackendTest, ImageAlphaAndDashes) {
  RgbaImage blue{1, 1, {0, 0, 255, 255}};
  auto png = encode_png(blue);
  ASSERT_TRUE(png);
  Rendered r = render([&](RenderBackend& b) {
    ASSERT_TRUE(b.set_draw_params(DrawParams{}));
    square(b, 0, 0, 1);
    ASSERT_TRUE(b.fill_path(FillRule::kNonZero));  // no fill colour: a transparent paint
    ASSERT_TRUE(b.draw_image(0, 0, 10, 10, CachedImage{*png, "b", 1, 1, ImageFormatCode::kPng}, std::nullopt));
    DrawParams half;
    half.opacity = 0.5;
    ASSERT_TRUE(b.set_draw_params(half));
    ASSERT_TRUE(b.draw_image(20, 0, 10, 10, CachedImage{*png, "b", 1, 1, ImageFormatCode::kPng}, std::nullopt));
    DrawParams dashed;
    dashed.stroke_width = 1;
    dashed.dash_pattern = std::vector<double>{2};  // 2 on, 2 off
    ASSERT_TRUE(b.set_draw_params(dashed));
    ASSERT_TRUE(b.begin_path());
    ASSERT_TRUE(b.move_to(0, 20));
    ASSERT_TRUE(b.line_to(20, 20));
    ASSERT_TRUE(b.stroke_path());
    dashed.dash_pattern = std::vector<double>{1, -1};
    ASSERT_TRUE(b.set_draw_params(dashed));
    ASSERT_TRUE(b.begin_path());
    ASSERT_TRUE(b.move_to(0, 30));
    ASSERT_TRUE(b.line_to(20, 30));
    ASSERT_TRUE(b.stroke_path());
  });
  EXPECT_EQ(rgba_at(r.image, 10, 10), 0x0000FFFFu);
  const std::uint32_t half_blue = rgba_at(r.image, 50, 10);
  EXPECT_NEAR(static_cast<int>((half_blue >> 24) & 0xFF), 127, 2);  // red: white half covered
  EXPECT_EQ((half_blue >> 8) & 0xFF, 0xFFu);                          // blue stays full
  EXPECT_EQ(rgba_at(r.image, 2, 40), 0x000000FFu);   // 1 mm: in a dash
  EXPECT_EQ(rgba_at(r.image, 6, 40), 0xFFFFFFFFu);   // 3 mm: in a gap
  EXPECT_EQ(rgba_at(r.image, 6, 60), 0x000000FFu);   // unusable pattern: solid
}

// Shadings fill as gradients whose end colours continue beyond the ends;
// a gradient serves its fill only, never a later rectangle or outline.
TEST(SkiaBackendTest, GradientsFillBetweenTheirStops) {
  Rendered r = render([](RenderBackend& b) {
    DrawParams p;
    p.fill_color = rgb(0, 0, 0);  // a gradient wins over the plain colour
    p.fill_gradient = Gradient{Gradient::Kind::kAxial, 10, 0, 0, 30, 0, 0,
                               {{0, rgb(0, 1, 0)}, {1, rgb(1, 0, 0)}}};
    ASSERT_TRUE(b.set_draw_params(p));
    square(b, 0, 0, 40);
    ASSERT_TRUE(b.fill_path(FillRule::kNonZero));
    p.fill_gradient = Gradient{Gradient::Kind::kRadial, 70, 25, 0, 70, 25, 10,
                               {{0, rgb(0, 0, 1)}, {1, rgb(1, 1, 1)}}};
    ASSERT_TRUE(b.set_draw_params(p));
    square(b, 50, 5, 40);
    ASSERT_TRUE(b.fill_and_stroke_path(FillRule::kNonZero));
    ASSERT_TRUE(b.fill_rect(95, 45, 5, 5, rgb(1, 1, 0), std::nullopt));
  });
  EXPECT_EQ(rgba_at(r.image, 4, 40), 0x00FF00FFu);    // 2 mm: before the start, start colour
  EXPECT_EQ(rgba_at(r.image, 76, 40), 0xFF0000FFu);   // 38 mm: past the end, end colour
  const std::uint32_t mid = rgba_at(r.image, 40, 40);  // 20 mm: about half way
  EXPECT_NEAR(static_cast<int>(mid >> 24), 128, 6);
  EXPECT_NEAR(static_cast<int>((mid >> 16) & 0xFF), 128, 6);
  const std::uint32_t centre = rgba_at(r.image, 140, 50);  // the radial centre: blue
  EXPECT_LT(centre >> 24, 30u);
  EXPECT_EQ((centre >> 8) & 0xFF, 0xFFu);
  EXPECT_EQ(rgba_at(r.image, 172, 50), 0xFFFFFFFFu);  // beyond its radius
  EXPECT_EQ(rgba_at(r.image, 198, 98), 0xFFFF00FFu);  // the rectangle keeps its own colour
}

TEST(SkiaBackendTest, OutputBeforeAndAfterRuns) {
  RenderConfig config;
  ::testing::internal::CaptureStdout();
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
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(sniff_image_kind(*first), ImageKind::kPng);
}

}  // namespace
}  // namespace ofd
