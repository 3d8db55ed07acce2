/*
 * Reads colour elements from XML text and checks what shading_fill makes of them. gradient_of
 * takes a bare shading element down to shading_gradient, for exact points, radii, offsets and
 * alphas and for input that yields none. The last test goes through shaded_paint instead and sorts
 * each result into plain colour, nothing, gradient or pattern.
 */
#include "ofd/render/shading_fill.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ofd/model/color_paint.h"
#include "ofd/model/testing/read_colour.h"

namespace ofd {
namespace {

// The shading of a real file (an axial gradient over a bar).
constexpr std::string_view kAxial =
    R"(<ofd:AxialShd ID="10007" StartPoint="0 0" EndPoint="180 0" MapType="Direct" MapUnit="15">)"
    R"(<ofd:Segment><ofd:Color Value="0 255 0"/></ofd:Segment>)"
    R"(<ofd:Segment><ofd:Color Value="255 0 0" Alpha="128"/></ofd:Segment></ofd:AxialShd>)";

// The gradient of a shading element as a colour holds it; none when it is
// no axial or radial shading.
std::optional<Gradient> gradient_of(std::string_view element, const Matrix& m, double alpha) {
  auto colour = testing::read_paint(std::string(element));
  if (!colour || !colour->paint) return std::nullopt;
  if (const auto* axial = colour->paint->get_if<AxialShading>()) return shading_gradient(*axial, m, alpha);
  if (const auto* radial = colour->paint->get_if<RadialShading>()) return shading_gradient(*radial, m, alpha);
  // Paint of another kind, such as a pattern, also gives none.
  return std::nullopt;
}

TEST(ShadingFillTest, AxialAndRadialShadingsBecomeGradients) {
  auto g = gradient_of(kAxial, Matrix::create(1, 0, 0, 1, 10, 20), 1.0);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->kind, Gradient::Kind::kAxial);
  // The matrix only shifts by (10, 20), so (0, 0) becomes (10, 20) and (180, 0) becomes (190, 20).
  EXPECT_EQ(std::vector<double>({g->x0, g->y0, g->x1, g->y1}), std::vector<double>({10, 20, 190, 20}));
  ASSERT_EQ(g->stops.size(), 2u);
  EXPECT_EQ(g->stops[0].offset, 0);
  EXPECT_EQ(g->stops[1].offset, 1);  // no Position: spread evenly
  EXPECT_EQ(g->stops[0].color.to_css(), "#00FF00");
  // The segment's own 128 of 255, as the passed alpha is 1.
  EXPECT_DOUBLE_EQ(g->stops[1].color.alpha, 128 / 255.0);

  auto radial = gradient_of(
      R"(<RadialShd Extend="3" StartPoint="15 14" EndPoint="15 14" EndRadius="60"><Segment Position="0.2">)"
      R"(<Color Value="255 255 255"/></Segment><Segment Position="0.9"><Color Value="0 0 0"/></Segment></RadialShd>)",
      Matrix::create(0.5, 0, 0, 0.5, 0, 0), 0.5);
  ASSERT_TRUE(radial);
  EXPECT_EQ(radial->kind, Gradient::Kind::kRadial);
  // Halving takes the centre (15, 14) to (7.5, 7) and the end radius 60 to 30; the absent start
  // radius gives 0.
  EXPECT_EQ(std::vector<double>({radial->x1, radial->y1, radial->r0, radial->r1}),
            std::vector<double>({7.5, 7, 0, 30}));
  // Given positions are kept; an even spread would put this stop at 0.
  EXPECT_EQ(radial->stops[0].offset, 0.2);
  // The segment gives no Alpha, so the passed 0.5 is all that counts.
  EXPECT_EQ(radial->stops[1].color.alpha, 0.5);
}

TEST(ShadingFillTest, WhatIsNoUsableShadingGivesNothing) {
  ::testing::internal::CaptureStderr();
  // In order: no end point, no segments, a segment without a colour, a coordinate that is not a
  // number, a point with one number, and a pattern, which is no shading.
  for (std::string_view text :
       {std::string_view(R"(<ofd:AxialShd StartPoint="0 0"><ofd:Segment><ofd:Color Value="1 2 3"/></ofd:Segment></ofd:AxialShd>)"),
        std::string_view(R"(<ofd:AxialShd StartPoint="0 0" EndPoint="1 1"/>)"),
        std::string_view(R"(<ofd:AxialShd StartPoint="0 0" EndPoint="1 1"><ofd:Segment/></ofd:AxialShd>)"),
        std::string_view(R"(<ofd:AxialShd StartPoint="0 nan" EndPoint="1 1"><ofd:Segment><ofd:Color Value="1 2 3"/></ofd:Segment></ofd:AxialShd>)"),
        std::string_view(R"(<ofd:AxialShd StartPoint="0" EndPoint="1 1"><ofd:Segment><ofd:Color Value="1 2 3"/></ofd:Segment></ofd:AxialShd>)"),
        std::string_view(R"(<ofd:Pattern Width="1" Height="1"/>)")}) {
    EXPECT_FALSE(gradient_of(text, Matrix{}, 1.0)) << text;
  }
  ::testing::internal::GetCapturedStderr();
}

// What a colour paints: a gradient, a pattern, nothing (Gouraud, what cannot
// be drawn), or its plain colour; with or without a stand-in @Value.
TEST(ShadingFillTest, ShadedPaintOfColours) {
  enum class Paints { kPlainColour, kNothing, kGradient, kPattern };
  struct Case {
    const char* what;
    std::string colour;  // the FillColor element
    Paints paints;
    // Expected values are Alpha over 255: 102 gives 0.4 and 51 gives 0.2. The first stop of kAxial
    // has no Alpha of its own, so only the colour's counts.
    double alpha = 1.0;  // of the first stop, or of the pattern's cell
  };
  const std::string axial(kAxial);
  const std::string pattern =
      "<ofd:Pattern Width=\"1\" Height=\"1\"><ofd:CellContent><ofd:PathObject ID=\"2\" Boundary=\"0 0 1 1\">"
      "<ofd:AbbreviatedData>M 0 0 L 1 1</ofd:AbbreviatedData></ofd:PathObject></ofd:CellContent></ofd:Pattern>";
  auto colour = [](const std::string& attrs, const std::string& children = "") {
    return "<ofd:FillColor " + attrs + ">" + children + "</ofd:FillColor>";
  };
  const Case cases[] = {
      {"plain colour", colour("Value=\"0 0 0\""), Paints::kPlainColour},
      {"axial behind a value", colour("Value=\"0 0 0\" Alpha=\"102\"", axial), Paints::kGradient, 0.4},
      {"pattern", colour("Value=\"0 0 0\" Alpha=\"51\"", pattern), Paints::kPattern, 0.2},
      {"pattern without a cell", colour("Value=\"0 0 0\"", "<ofd:Pattern Width=\"1\" Height=\"1\"/>"),
       Paints::kNothing},
      {"pattern without a value", colour("Alpha=\"102\"", pattern), Paints::kPattern, 0.4},
      {"gouraud", colour("Value=\"0 0 0\"", "<GouraudShd><Point X=\"0\" Y=\"0\"/></GouraudShd>"), Paints::kNothing},
      {"axial without points", colour("Value=\"0 0 0\"", "<ofd:AxialShd/>"), Paints::kNothing},
      {"another child", colour("Value=\"0 0 0\"", "<ofd:Extra/>"), Paints::kPlainColour},
      {"axial without a value", colour("Alpha=\"51\"", "<ofd:Actions/>" + axial), Paints::kGradient, 0.2},
      {"gouraud without a value", colour("", "<ofd:GouraudShd/>"), Paints::kNothing},
      {"no value and no paint", colour("ColorSpace=\"4\""), Paints::kPlainColour},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    // Must stay alive while paint is used, since a pattern refers to the colour's record.
    const std::optional<ColorValue> read = testing::read_fill_colour(c.colour);
    ::testing::internal::GetCapturedStderr();
    const auto paint = shaded_paint(read, Matrix{}, 1.0);
    // The optional itself is tested before its fields, since an empty one has none to read.
    const Paints got = !paint             ? Paints::kPlainColour
                       : paint->gradient ? Paints::kGradient
                       : paint->pattern  ? Paints::kPattern
                                         : Paints::kNothing;
    EXPECT_EQ(got, c.paints) << c.what;
    if (got == Paints::kGradient) {
      EXPECT_DOUBLE_EQ(paint->gradient->stops[0].color.alpha, c.alpha) << c.what;
    } else if (got == Paints::kPattern) {
      // A pattern's alpha is carried beside it, whereas a gradient's is already in its stops.
      EXPECT_DOUBLE_EQ(paint->alpha, c.alpha) << c.what;
      EXPECT_EQ(paint->pattern->width, 1) << c.what;
    }
  }
  // No colour at all gives none, just as a plain colour does.
  EXPECT_FALSE(shaded_paint(std::nullopt, Matrix{}, 1.0));
}

}  // namespace
}  // namespace ofd
