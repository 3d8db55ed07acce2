// Gouraud shadings drawn through the whole pipeline (reader, renderer, both
// backends): triangles coloured by their corners, in the shape of what they
// fill, with their back colour where Extend asks for it.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "ofd/render/testing/both_backends.h"

namespace ofd {
namespace {

using testing::near;

// A path over the box 10 5 80 40 filled with `shading` in a FillColor
// without @Value.
std::string filled_path(const std::string& shading) {
  return "<ofd:PathObject ID=\"1\" Boundary=\"10 5 80 40\" Fill=\"true\" Stroke=\"false\"><ofd:FillColor>" +
         shading + "</ofd:FillColor><ofd:AbbreviatedData>M 0 0 L 80 0 L 80 40 L 0 40 C</ofd:AbbreviatedData>"
                   "</ofd:PathObject>";
}

std::string point(double x, double y, const char* rgb) {
  return "<ofd:Point X=\"" + std::to_string(x) + "\" Y=\"" + std::to_string(y) + "\"><ofd:Color Value=\"" + rgb +
         "\"/></ofd:Point>";
}

// One triangle over the left half of the box: red, green and blue corners.
const std::string kTriangle = point(0, 0, "255 0 0") + point(40, 0, "0 255 0") + point(0, 40, "0 0 255");

TEST(GouraudRenderTest, TrianglesBlendTheirCornerColours) {
  for (const char* kind : {"free list", "lattice"}) {
    SCOPED_TRACE(kind);
    // The lattice's two rows make the same triangle and one more beside it.
    const std::string shading =
        std::string(kind) == "free list"
            ? "<ofd:GouraudShd>" + kTriangle + "</ofd:GouraudShd>"
            : "<ofd:LaGouraudShd VerticesPerRow=\"2\">" + point(0, 0, "255 0 0") + point(40, 0, "0 255 0") +
                  point(0, 40, "0 0 255") + point(40, 40, "0 0 255") + "</ofd:LaGouraudShd>";
    testing::RenderedPage page;
    testing::render_both(testing::one_page_document(filled_path(shading)), 0, page, kind);
    EXPECT_TRUE(near(page.at(11, 6), 0xF00808, 30)) << std::hex << page.at(11, 6);     // by the red corner
    EXPECT_TRUE(near(page.at(48, 6), 0x08F008, 40)) << std::hex << page.at(48, 6);     // by the green one
    EXPECT_TRUE(near(page.at(11, 43), 0x0808F0, 40)) << std::hex << page.at(11, 43);   // by the blue one
    EXPECT_TRUE(near(page.at(20, 15), 0x804040, 30)) << std::hex << page.at(20, 15);   // half red, a quarter each
    EXPECT_TRUE(near(page.at(80, 15), 0xFFFFFF, 0));                                    // beyond the triangles
    // In SVG: an image of the mesh, clipped to the path and to its triangles.
    const pugi::xml_node image = page.svg.select_node("//image").node();
    ASSERT_TRUE(image);
    EXPECT_TRUE(std::string(image.attribute("xlink:href").value()).starts_with("data:image/png;base64,"));
    EXPECT_TRUE(page.svg.select_node("//g[@clip-path]/use"));
    EXPECT_EQ(page.svg.select_nodes("//path[@fill='#000000']").size(), 0u);
  }
}

// Extend 1 paints the rest of what the shading fills with its BackColor;
// without it, the rest stays unpainted.
TEST(GouraudRenderTest, ExtendPaintsTheBackColourAroundTheTriangles) {
  testing::RenderedPage page;
  testing::render_both(testing::one_page_document(filled_path("<ofd:GouraudShd Extend=\"1\">" + kTriangle +
                                                        "<ofd:BackColor Value=\"255 255 0\"/></ofd:GouraudShd>")),
                    0, page, "back colour");
  EXPECT_TRUE(near(page.at(80, 30), 0xFFFF00, 2)) << std::hex << page.at(80, 30);
  EXPECT_TRUE(near(page.at(11, 6), 0xF00808, 30));
  EXPECT_TRUE(near(page.at(95, 30), 0xFFFFFF, 0));  // outside the path
  EXPECT_TRUE(page.svg.select_node("//g[@clip-path]/rect[@fill='#FFFF00']"));
}

// A stroke and a text fill with a mesh in both backends.
TEST(GouraudRenderTest, StrokesAndTextPaintWithMeshes) {
  const std::string mesh = "<ofd:GouraudShd>" + point(0, 0, "255 0 0") + point(80, 0, "255 0 0") +
                           point(0, 40, "255 0 0") + point(80, 40, "255 0 0") + "</ofd:GouraudShd>";
  testing::RenderedPage stroked;
  testing::render_both(testing::one_page_document(
                        "<ofd:PathObject ID=\"1\" Boundary=\"10 5 80 40\" LineWidth=\"2\"><ofd:StrokeColor>" + mesh +
                        "</ofd:StrokeColor><ofd:AbbreviatedData>M 0 10 L 80 10</ofd:AbbreviatedData></ofd:PathObject>"),
                    0, stroked, "stroke");
  EXPECT_TRUE(near(stroked.at(30, 15), 0xFF0000, 30)) << std::hex << stroked.at(30, 15);
  EXPECT_TRUE(near(stroked.at(30, 20), 0xFFFFFF, 0));
  EXPECT_TRUE(stroked.svg.select_node("//g[@mask]/use"));

  testing::RenderedPage text;
  testing::render_both(testing::one_page_document("<ofd:TextObject ID=\"1\" Boundary=\"10 5 80 40\" Font=\"1\" Size=\"30\">"
                                            "<ofd:FillColor>" + mesh + "</ofd:FillColor><ofd:TextCode X=\"0\" Y=\"30\" "
                                            "DeltaX=\"27 27\">HHH</ofd:TextCode></ofd:TextObject>"),
                    0, text, "text");
  auto reddish = [](int r, int g, int b) { return r > 150 && g < 100 && b < 100; };
  EXPECT_GT(text.pixels_where(10, 5, 90, 45, reddish), 100);
  EXPECT_EQ(text.dark_pixels(0, 0, 100, 50, 60), 0);
  EXPECT_TRUE(text.svg.select_node("//clipPath/text"));
}

}  // namespace
}  // namespace ofd
