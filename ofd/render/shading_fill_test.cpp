#include "ofd/render/shading_fill.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ofd {
namespace {

// The shading of a real file (an axial gradient over a bar), as the reader
// keeps it.
constexpr std::string_view kAxial =
    R"(<ofd:AxialShd ID="10007" StartPoint="0 0" EndPoint="180 0" MapType="Direct" MapUnit="15">)"
    R"(<ofd:Segment><ofd:Color Value="0 255 0"/></ofd:Segment>)"
    R"(<ofd:Segment><ofd:Color Value="255 0 0" Alpha="128"/></ofd:Segment></ofd:AxialShd>)";

TEST(ShadingFillTest, AxialAndRadialShadingsBecomeGradients) {
  auto g = shading_gradient(kAxial, Matrix::create(1, 0, 0, 1, 10, 20), 1.0);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->kind, Gradient::Kind::kAxial);
  EXPECT_EQ(std::vector<double>({g->x0, g->y0, g->x1, g->y1}), std::vector<double>({10, 20, 190, 20}));
  ASSERT_EQ(g->stops.size(), 2u);
  EXPECT_EQ(g->stops[0].offset, 0);
  EXPECT_EQ(g->stops[1].offset, 1);  // no Position: spread evenly
  EXPECT_EQ(g->stops[0].color.to_css(), "#00FF00");
  EXPECT_DOUBLE_EQ(g->stops[1].color.alpha, 128 / 255.0);

  auto radial = shading_gradient(
      R"(<RadialShd Extend="3" StartPoint="15 14" EndPoint="15 14" EndRadius="60"><Segment Position="0.2">)"
      R"(<Color Value="255 255 255"/></Segment><Segment Position="0.9"><Color Value="0 0 0"/></Segment></RadialShd>)",
      Matrix::create(0.5, 0, 0, 0.5, 0, 0), 0.5);
  ASSERT_TRUE(radial);
  EXPECT_EQ(radial->kind, Gradient::Kind::kRadial);
  EXPECT_EQ(std::vector<double>({radial->x1, radial->y1, radial->r0, radial->r1}),
            std::vector<double>({7.5, 7, 0, 30}));
  EXPECT_EQ(radial->stops[0].offset, 0.2);
  EXPECT_EQ(radial->stops[1].color.alpha, 0.5);
}

TEST(ShadingFillTest, WhatIsNoUsableShadingGivesNothing) {
  for (std::string_view text :
       {std::string_view(R"(<ofd:AxialShd StartPoint="0 0"><ofd:Segment><ofd:Color Value="1 2 3"/></ofd:Segment></ofd:AxialShd>)"),
        std::string_view(R"(<ofd:AxialShd StartPoint="0 0" EndPoint="1 1"/>)"),
        std::string_view(R"(<ofd:AxialShd StartPoint="0 nan" EndPoint="1 1"><ofd:Segment><ofd:Color Value="1 2 3"/></ofd:Segment></ofd:AxialShd>)"),
        std::string_view(R"(<ofd:Pattern Width="1" Height="1"/>)"), std::string_view("not xml <"), std::string_view("")}) {
    EXPECT_FALSE(shading_gradient(text, Matrix{}, 1.0)) << text;
  }
  EXPECT_TRUE(is_pattern_element(R"(<ofd:Pattern Width="1" Height="1"><ofd:CellContent/></ofd:Pattern>)"));
  EXPECT_FALSE(is_pattern_element(kAxial));
  EXPECT_FALSE(is_pattern_element("<ofd:Pattern"));
}

// Where the shading or pattern of a colour is found, and what it paints: a
// gradient, a pattern, nothing (Gouraud, unreadable), or the plain colour.
TEST(ShadingFillTest, ShadedPaintOfColoursAndKeptElements) {
  enum class Paints { kPlainColour, kNothing, kGradient, kPattern };
  struct Case {
    const char* what;
    std::optional<ColorValue> colour;
    std::vector<std::string> object_kept;
    const char* name;
    Paints paints;
    double alpha = 1.0;  // of the first stop, or of the pattern's cell
  };
  auto colour = [](std::vector<std::string> children, std::optional<double> alpha = std::nullopt) {
    ColorValue c = ColorValue::create("0 0 0");
    c.alpha = alpha;
    c.kept.elements = std::move(children);
    return std::optional<ColorValue>(std::move(c));
  };
  const std::string axial(kAxial);
  const std::string declined_fill = "<ofd:FillColor Alpha=\"51\">" + axial + "</ofd:FillColor>";
  const std::string declined_stroke = "<ofd:StrokeColor><ofd:GouraudShd/></ofd:StrokeColor>";
  const std::string pattern =
      "<ofd:Pattern Width=\"1\" Height=\"1\"><ofd:CellContent><ofd:PathObject ID=\"2\" Boundary=\"0 0 1 1\">"
      "<ofd:AbbreviatedData>M 0 0 L 1 1</ofd:AbbreviatedData></ofd:PathObject></ofd:CellContent></ofd:Pattern>";
  const Case cases[] = {
      {"plain colour", colour({}), {}, "FillColor", Paints::kPlainColour},
      {"axial behind a value", colour({axial}, 102), {}, "FillColor", Paints::kGradient, 0.4},
      {"pattern", colour({pattern}, 51), {}, "FillColor", Paints::kPattern, 0.2},
      {"pattern without a cell", colour({"<ofd:Pattern Width=\"1\" Height=\"1\"/>"}), {}, "FillColor",
       Paints::kNothing},
      {"declined pattern stroke", std::nullopt, {"<ofd:StrokeColor Alpha=\"102\">" + pattern + "</ofd:StrokeColor>"},
       "StrokeColor", Paints::kPattern, 0.4},
      {"gouraud", colour({"<GouraudShd><Point X=\"0\" Y=\"0\"/></GouraudShd>"}), {}, "FillColor", Paints::kNothing},
      {"axial without points", colour({"<ofd:AxialShd/>"}), {}, "FillColor", Paints::kNothing},
      {"another kept child", colour({"<ofd:Extra/>"}), {}, "FillColor", Paints::kPlainColour},
      {"declined fill", std::nullopt, {"<ofd:Actions/>", declined_stroke, declined_fill}, "FillColor",
       Paints::kGradient, 0.2},
      {"declined stroke", std::nullopt, {declined_fill, declined_stroke}, "StrokeColor", Paints::kNothing},
      {"nothing declined", std::nullopt, {"<ofd:Actions/>"}, "FillColor", Paints::kPlainColour},
      {"declined without a shading", std::nullopt, {"<ofd:FillColor ColorSpace=\"4\"/>"}, "FillColor",
       Paints::kPlainColour},
  };
  for (const Case& c : cases) {
    KeptXml kept;
    kept.elements = c.object_kept;
    const auto paint = shaded_paint(c.colour, kept, c.name, Matrix{}, 1.0);
    const Paints got = !paint             ? Paints::kPlainColour
                       : paint->gradient ? Paints::kGradient
                       : paint->pattern  ? Paints::kPattern
                                         : Paints::kNothing;
    EXPECT_EQ(got, c.paints) << c.what;
    if (got == Paints::kGradient) {
      EXPECT_DOUBLE_EQ(paint->gradient->stops[0].color.alpha, c.alpha) << c.what;
    } else if (got == Paints::kPattern) {
      EXPECT_DOUBLE_EQ(paint->alpha, c.alpha) << c.what;
      EXPECT_EQ(paint->pattern->width, 1) << c.what;
    }
  }
}

}  // namespace
}  // namespace ofd
