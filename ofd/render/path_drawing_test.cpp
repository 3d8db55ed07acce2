/*
 * Checks how a path object becomes SVG output, and how its drawing parameters are merged with
 * inherited ones. Most tests build a path from short path data and a box, run it through a
 * complete SVG render, and look for substrings of the resulting text. The parameter test instead
 * calls path_draw_params directly and compares fields, so no backend or transform is involved.
 */
#include "ofd/render/path_drawing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ofd/render/svg/svg_backend.h"

namespace ofd {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The default box puts the origin at (10, 20), so path point (0, 0) lands there when no other
// transform applies.
PathObject path_of(std::string data, std::string box = "10 20 100 100") {
  PathObject p;
  p.boundary = std::move(box);
  p.abbreviated_data = std::move(data);
  return p;
}

struct Drawn {
  Status status;
  std::string svg;
};

// The status is kept rather than asserted, and the page and render are ended even after a failed
// draw, so failure tests can still inspect the text. The output is read only after end_render.
Drawn draw(const PathObject& path, const DrawParams& inherited = {}, const Matrix& ctm = Matrix{}) {
  RenderConfig config;
  config.render_background = false;
  auto b = make_svg_backend(config);
  EXPECT_TRUE(b->begin_render(config));
  Page page;
  page.area.physical_box = "0 0 210 297";
  EXPECT_TRUE(b->begin_page(page, config));
  Drawn d{draw_path_object(path, inherited, ctm, *b), {}};
  EXPECT_TRUE(b->end_page());
  EXPECT_TRUE(b->end_render());
  auto out = b->output();
  d.svg.assign(out->begin(), out->end());
  return d;
}

TEST(PathDrawingTest, OutlineIsPlacedAtTheBoxOriginUnderTheCtm) {
  PathObject p = path_of("M 0 0 L 10 0 L 10 10 Z");
  p.stroke = true;
  Drawn d = draw(p);
  ASSERT_TRUE(d.status);
  EXPECT_THAT(d.svg, HasSubstr("d=\"M 10 20 L 20 20 L 20 30 Z\""));
  // The path's own CTM applies first, then the box origin is added, then
  // the CTM the path is drawn under (a composite's, say).
  p.ctm = Matrix::create(2, 0, 0, 2, 1, 1);
  // Point (10, 0) doubles to (20, 0), shifts by (1, 1) to (21, 1), then by the box origin to (31,
  // 21).
  d = draw(p);
  EXPECT_THAT(d.svg, HasSubstr("d=\"M 11 21 L 31 21 L 31 41 Z\""));
  // This matrix sends (x, y) to (-y, x), so the placed point (11, 21) becomes (-21, 11).
  d = draw(p, {}, Matrix::create(0, 1, -1, 0, 0, 0));
  EXPECT_THAT(d.svg, HasSubstr("d=\"M -21 11 L -21 31 L -41 31 Z\""));
}

TEST(PathDrawingTest, FlagsChooseThePaintByPresence) {
  struct Case {
    std::optional<bool> fill, stroke;
    bool written;
    const char* fill_attr;
  } cases[] = {
      {std::nullopt, std::nullopt, true, "fill=\"rgba(0, 0, 0, 0)\""},  // stroked by default
      {std::nullopt, true, true, "fill=\"rgba(0, 0, 0, 0)\""},
      {std::nullopt, false, false, ""},
      {false, false, false, ""},
      {true, false, true, "fill=\"#FF0000\" stroke=\"none\""},  // no outline
      {false, std::nullopt, true, "fill=\"rgba(0, 0, 0, 0)\""},  // a false fill does not fill
      {true, true, true, "fill=\"#FF0000\""},
  };
  for (const auto& c : cases) {
    PathObject p = path_of("M 0 0 L 1 1");
    p.fill = c.fill;
    p.stroke = c.stroke;
    // Every case has a fill colour, so whether red appears depends on the flags alone.
    p.fill_color = ColorValue::create("255 0 0");
    Drawn d = draw(p);
    ASSERT_TRUE(d.status);
    if (c.written) {
      EXPECT_THAT(d.svg, HasSubstr(c.fill_attr));
    } else {
      // With neither paint asked for, the draw still succeeds but makes no paint call.
      EXPECT_THAT(d.svg, Not(HasSubstr("<path")));
    }
  }
}

TEST(PathDrawingTest, ParametersOverTheInheritedOnes) {
  DrawParams layer;
  layer.stroke_color = Color{ColorSpaceType::kRgb, {0, 1, 0, 0}, 1};
  layer.stroke_width = 0.5;
  PathObject p = path_of("M 0 0 L 1 1");
  p.stroke = true;
  // The layer's stroke colour stays when the object names none but has a fill.
  p.fill_color = ColorValue::create("0 0 255");
  DrawParams got = path_draw_params(p, layer);
  EXPECT_EQ(got.stroke_color, layer.stroke_color);
  EXPECT_EQ(got.stroke_width, 0.5);
  // It stays without a fill colour too; only with no stroke colour in force
  // at all is the outline opaque black.
  p.fill_color.reset();
  got = path_draw_params(p, layer);
  EXPECT_EQ(got.stroke_color, layer.stroke_color);
  DrawParams none = layer;
  none.stroke_color.reset();
  got = path_draw_params(p, none);
  EXPECT_EQ(got.stroke_color, (Color{ColorSpaceType::kRgb, {0, 0, 0, 0}, 1}));
  p.line_width = 2;
  p.line_cap = LineCap::kRound;
  p.fill_rule = FillRule::kEvenOdd;
  p.miter_limit = 9;
  p.dash_pattern = std::vector<double>{1, 2};
  p.dash_offset = 0.5;
  got = path_draw_params(p, layer);
  // The width is exactly 2 because scaling by the transform happens in draw_path_object, not here.
  EXPECT_EQ(got.stroke_width, 2);
  EXPECT_EQ(got.line_cap, LineCap::kRound);
  EXPECT_EQ(got.fill_rule, FillRule::kEvenOdd);
  EXPECT_EQ(got.miter_limit, 9);
  EXPECT_EQ(got.dash_pattern, (std::vector<double>{1, 2}));
  EXPECT_EQ(got.dash_offset, 0.5);
}

// The first two cases fail while the path data is parsed, after begin_path but before any paint
// call; the third fails on its three-number box, before the backend is touched. An empty text
// leaves the message unchecked.
TEST(PathDrawingTest, FailuresWriteNothing) {
  struct Case {
    std::string data, box, text;
  } cases[] = {
      {"M 0 0 L 5 5 C 1", "0 0 1 1", "C or B 命令缺少坐标: M 0 0 L 5 5 C 1"},
      {"M 0 0 L 10,10 0", "0 0 1 1", "解析 L x 坐标失败: invalid float literal"},
      {"M 0 0", "0 0 1", ""},
  };
  for (const auto& c : cases) {
    PathObject p = path_of(c.data, c.box);
    p.fill = true;
    p.stroke = true;
    Drawn d = draw(p);
    ASSERT_FALSE(d.status) << c.data;
    if (!c.text.empty()) {
      EXPECT_EQ(d.status.error().text(), c.text);
    }
    EXPECT_THAT(d.svg, Not(HasSubstr("<path"))) << c.data;
  }
}

}  // namespace
}  // namespace ofd
