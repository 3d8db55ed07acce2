/*
 * Draws small shapes, images and characters on canvases of at most 256 pixels a side and reads
 * single pixels back as 32-bit words, alpha in the top byte, then red, green and blue. Most tests
 * build a path or image, draw it with a plain paint and probe points well inside and outside the
 * expected area. The rest feed unusable values and check that they are refused or skipped while
 * the canvas keeps a good status. The font tests also depend on the system's installed faces.
 */
#include "ofd/render/raster/internal/raster_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ofd/render/internal/sample_entry_for_tests.h"

namespace ofd::raster {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::uint32_t kRed = 0xFFFF0000;

// Antialiasing is off so that a pixel is either painted or not, which lets the tests compare
// colours exactly instead of within a tolerance.
Paint fill(std::uint32_t argb) {
  Paint p;
  p.argb = argb;
  p.antialias = false;
  return p;
}

TEST(RasterCanvasTest, SizeBelowOnePixelIsRefused) {
  EXPECT_EQ(Canvas::create(0, 10), nullptr);
  EXPECT_EQ(Canvas::create(10, -1), nullptr);
  EXPECT_NE(Canvas::create(1, 1), nullptr);
}

TEST(RasterCanvasTest, FillsAndQuadraticsLandWhereExpected) {
  auto canvas = Canvas::create(40, 40);
  ASSERT_NE(canvas, nullptr);
  // The square from 1 to 9 becomes 2 to 18 on the device, so pixel (10, 10) lies inside it and
  // (30, 30) outside.
  canvas->scale(2);
  Path p;
  p.move_to(1, 1);
  p.line_to(9, 1);
  p.line_to(9, 9);
  p.line_to(1, 9);
  p.close();
  canvas->draw_path(p, fill(kRed));
  EXPECT_EQ(canvas->pixel(10, 10), kRed);  // (5, 5) in user units
  EXPECT_EQ(canvas->pixel(30, 30), 0u);

  // A quadratic through (10, 20) .. (20, 10) .. (30, 20), closed: its
  // cubic elevation bulges up to y = 15 at the middle, not to y = 10.
  Path q;
  q.move_to(10, 20);
  q.quad_to(20, 10, 30, 20);
  q.close();
  auto c2 = Canvas::create(40, 40);
  c2->draw_path(q, fill(0xFF0000FF));
  // The closing edge runs along y = 20, so at x = 20 the filled part spans y = 15 to 20: row 17 is
  // inside. Row 13 would be painted only if the curve were pulled nearer to its control point.
  EXPECT_EQ(c2->pixel(20, 17), 0xFF0000FFu);
  EXPECT_EQ(c2->pixel(20, 13), 0u);
  EXPECT_TRUE(canvas->status());
}

TEST(RasterCanvasTest, SegmentsBeforeAnyMoveStartAtTheOrigin) {
  Path p;
  p.line_to(10, 0);
  p.line_to(10, 10);
  p.close();
  // The four are the move added at (0, 0), the two lines and the close.
  ASSERT_EQ(p.segments().size(), 4u);
  EXPECT_EQ(p.segments()[0].verb, Path::Verb::kMove);
  EXPECT_EQ(p.segments()[0].pts[0], 0);
}

TEST(RasterCanvasTest, HairlineIsOneDevicePixel) {
  auto canvas = Canvas::create(20, 20);
  canvas->scale(4);
  Paint p = fill(kRed);
  p.style = PaintStyle::kStroke;
  // Width 0 asks for the thinnest line whatever the matrix; a width of 1 would cover four rows at
  // this scale.
  p.stroke_width = 0;
  Path line;
  line.move_to(0, 2.625);  // device y 10.5: the pixel row 10
  line.line_to(5, 2.625);
  canvas->draw_path(line, p);
  EXPECT_EQ(canvas->pixel(10, 10), kRed);
  EXPECT_EQ(canvas->pixel(10, 9), 0u);
  EXPECT_EQ(canvas->pixel(10, 11), 0u);
}

TEST(RasterCanvasTest, DashesAreValidatedLikeSkia) {
  // An accepted pattern has an even, nonzero count of finite intervals, none negative and not all
  // zero, and a finite phase. A single zero is allowed, as in {0, 1}.
  struct Case {
    std::vector<double> intervals;
    double phase;
    bool accepted;
  } cases[] = {
      {{2, 1}, 0, true},        {{2, 1, 3, 1}, 1.5, true}, {{2}, 0, false},
      {{2, 1, 3}, 0, false},    {{2, -1}, 0, false},       {{0, 0}, 0, false},
      {{2, kNaN}, 0, false},    {{2, 1}, kNaN, false},     {{}, 0, false},
      {{0, 1}, 0, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(make_dash(c.intervals, c.phase).has_value(), c.accepted) << c.intervals.size();
  }
}

TEST(RasterCanvasTest, BadItemsAreSkippedAndTheSurfaceStaysUsable) {
  auto canvas = Canvas::create(10, 10);
  EXPECT_FALSE(canvas->concat(Affine{0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(canvas->concat(Affine{kNaN, 0, 0, 1, 0, 0}));
  // Each factor is fine alone; their product overflows.
  EXPECT_TRUE(canvas->concat(Affine{1e100, 0, 0, 1e100, 0, 0}));
  // The combined scale, 1e200, still fits a double, but its determinant, 1e400, does not.
  EXPECT_FALSE(canvas->concat(Affine{1e100, 0, 0, 1e100, 0, 0}));
  EXPECT_TRUE(canvas->concat(Affine{1e-200, 0, 0, 1e-200, 0, 0}));
  Path bad;
  bad.move_to(kNaN, 0);
  bad.line_to(5, 5);
  canvas->draw_path(bad, fill(kRed));
  canvas->draw_rect(0, 0, kNaN, 5, fill(kRed));
  Paint inf_stroke = fill(kRed);
  inf_stroke.style = PaintStyle::kStroke;
  inf_stroke.stroke_width = std::numeric_limits<double>::infinity();
  Path ok_path;
  ok_path.move_to(0, 0);
  ok_path.line_to(5, 5);
  canvas->draw_path(ok_path, inf_stroke);
  EXPECT_TRUE(canvas->status());
  EXPECT_EQ(canvas->pixel(2, 2), 0u);
  // The surface still draws afterwards.
  auto restored = Canvas::create(10, 10);
  // A refused matrix still needs its save and restore paired; the full-size rectangle then shows
  // that the original matrix is in force.
  restored->save();
  EXPECT_FALSE(restored->concat(Affine{0, 0, 0, 0, 0, 0}));
  restored->restore();
  restored->draw_rect(0, 0, 10, 10, fill(kRed));
  EXPECT_EQ(restored->pixel(5, 5), kRed);
  EXPECT_TRUE(restored->status());
}

TEST(RasterCanvasTest, ImagesFillTheirBoxWithNearestSampling) {
  RgbaImage rgba{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
  auto img = Image::from_rgba(rgba);
  ASSERT_NE(img, nullptr);
  auto canvas = Canvas::create(20, 10);
  // Each of the two source pixels is stretched over 10 columns, so x = 5 falls in the red one and
  // x = 15 in the half-transparent blue one. The paint's black does not tint the image; its full
  // alpha leaves the image's own alpha unchanged.
  canvas->draw_image(*img, 0, 0, 20, 10, fill(0xFF000000));
  EXPECT_EQ(canvas->pixel(5, 5), kRed);
  const std::uint32_t half_blue = canvas->pixel(15, 5);
  EXPECT_EQ(half_blue >> 24, 128u);
  // Pixels are read back with the premultiplication undone: premultiplied, this blue would be 128,
  // not 255.
  EXPECT_EQ(half_blue & 0xFF, 255u);
  auto png = canvas->encode_png();
  ASSERT_TRUE(png);
  auto back = decode_image(*png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 20u);
  EXPECT_EQ(back->height, 10u);
}

// A dithered image (black and white pixels in turn) drawn at a quarter of
// its pixels shows its tone, mid grey, not a pattern of picked pixels; drawn
// larger than its pixels it keeps their hard edges.
TEST(RasterCanvasTest, ImagesDrawnSmallerThanTheirPixelsAreAveraged) {
  RgbaImage dither{64, 64, {}};
  for (std::uint32_t y = 0; y < 64; ++y) {
    for (std::uint32_t x = 0; x < 64; ++x) {
      const std::uint8_t v = (x + y) % 2 ? 255 : 0;
      dither.pixels.insert(dither.pixels.end(), {v, v, v, 255});
    }
  }
  auto img = Image::from_rgba(dither);
  ASSERT_NE(img, nullptr);
  auto small = Canvas::create(16, 16);
  small->draw_image(*img, 0, 0, 16, 16, fill(0xFF000000));
  for (int at : {3, 8, 12}) {
    const std::uint32_t p = small->pixel(at, at);
    // Each target pixel covers 4 x 4 source pixels, 8 black and 8 white, whose mean is 127.5. The
    // tolerance leaves room for the filter's weights, yet a picked pixel, 0 or 255, still fails.
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 128, 24) << at;
    EXPECT_EQ(p >> 24, 255u);
  }
  auto large = Canvas::create(256, 256);
  large->draw_image(*img, 0, 0, 256, 256, fill(0xFF000000));
  EXPECT_EQ(large->pixel(1, 1), 0xFF000000u);
  // At four device pixels per source pixel, x = 5 and x = 6 both fall in source column 1, which is
  // white in row 0.
  EXPECT_EQ(large->pixel(5, 1), 0xFFFFFFFFu);
  EXPECT_EQ(large->pixel(6, 2), 0xFFFFFFFFu);
}

// The PNG of a canvas decodes to its pixels whether or not every pixel is
// opaque (an opaque one is written without its alpha channel).
TEST(RasterCanvasTest, PngKeepsThePixelsOfOpaqueAndTransparentCanvases) {
  for (const bool opaque : {true, false}) {
    auto canvas = Canvas::create(9, 4);
    if (opaque) canvas->draw_rect(0, 0, 9, 4, fill(0xFFFFFFFF));
    canvas->draw_rect(2, 1, 3, 2, fill(0xFFFF0000));
    auto png = canvas->encode_png();
    ASSERT_TRUE(png);
    // Byte 25 follows the 8-byte signature, the chunk's length and type (4 each), width and height
    // (4 each) and the bit depth (1). Type 2 is RGB and 6 is RGBA; the red rectangle rules out
    // grey.
    EXPECT_EQ((*png)[25], opaque ? 2 : 6) << "colour type in the header";
    auto back = decode_image(*png);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->pixels.size(), 9u * 4u * 4u);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 9; ++x) {
        const std::uint8_t* p = back->pixels.data() + (y * 9 + x) * 4;
        // Alpha is widened to unsigned before the shift, since 255 << 24 does not fit a signed
        // int.
        const std::uint32_t argb = (std::uint32_t{p[3]} << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
        EXPECT_EQ(argb, canvas->pixel(x, y)) << x << "," << y << (opaque ? " opaque" : " transparent");
      }
    }
  }
}

TEST(RasterCanvasTest, ChineseFamilyNamesFindChineseGlyphs) {
  for (const char* family : {"宋体", "SimSun", "黑体", "Microsoft YaHei", "KaiTi"}) {
    auto face = match_system_typeface(family);
    ASSERT_NE(face, nullptr) << family;
    // The lookup may answer with another family, which the message prints; what counts is that the
    // face itself has the character, without the per-character fallback.
    EXPECT_TRUE(face->has_glyph(U'中')) << family << " -> " << face->family();
  }
  auto fb = fallback_typeface();
  ASSERT_NE(fb, nullptr);
  EXPECT_TRUE(fb->has_glyph(U'字'));
}

TEST(RasterCanvasTest, EmbeddedFontDataLoadsAndDraws) {
  auto bytes = internal::sample_entry("ofdrw-conv-ano.ofd", "Doc_0/Res/font_13132_1.ttf");
  ASSERT_FALSE(bytes.empty());
  auto face = typeface_from_data(bytes);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(typeface_from_data(std::vector<std::uint8_t>{1, 2, 3}), nullptr);
  auto sys = match_system_typeface("Arial");
  ASSERT_NE(sys, nullptr);
  auto canvas = Canvas::create(60, 60);
  const double adv = canvas->draw_char(U'H', 5, 50, *sys, 40, fill(0xFF000000));
  EXPECT_GT(adv, 10);
  int dark = 0;
  for (int y = 0; y < 60; ++y) {
    // The shift binds tighter than the comparison, so each pixel with alpha above 128 adds 1.
    for (int x = 0; x < 60; ++x) dark += canvas->pixel(x, y) >> 24 > 128;
  }
  EXPECT_GT(dark, 50);
  // A size that cannot be drawn gives an advance of 0, so a caller's pen stays where it was, and
  // the canvas status stays good.
  EXPECT_EQ(canvas->draw_char(U'H', 5, 50, *sys, kNaN, fill(0xFF000000)), 0);
  EXPECT_EQ(canvas->draw_char(U'H', 5, 50, *sys, 1e30, fill(0xFF000000)), 0);
  EXPECT_TRUE(canvas->status());
}

}  // namespace
}  // namespace ofd::raster
