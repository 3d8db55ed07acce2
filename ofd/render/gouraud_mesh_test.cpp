/*
 * Checks how free lists and lattices of points turn into triangles, what placement does to corners
 * and colours, and what pixels a mesh gives. The conversion tests write a shading as XML with
 * point(), read and convert it through mesh_of, and compare corners(), which names each triangle
 * by the x of its points. The pixel test builds its mesh by hand and needs no XML.
 */
#include "ofd/render/gouraud_mesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ofd/model/color_paint.h"
#include "ofd/model/testing/read_colour.h"
#include "ofd/render/mesh_pixels.h"

namespace ofd {
namespace {

// The mesh of a shading element as a colour holds it.
std::optional<GouraudMesh> mesh_of(const std::string& element, const Matrix& m = Matrix{}, double alpha = 1) {
  ::testing::internal::CaptureStderr();
  // What the reader prints to stderr is captured and dropped; the capture must be closed before
  // any return, or it would stay open for the next call.
  auto colour = testing::read_paint(element);
  ::testing::internal::GetCapturedStderr();
  if (!colour || !colour->paint) return std::nullopt;
  if (const auto* g = colour->paint->get_if<GouraudShading>()) return gouraud_mesh(*g, m, alpha);
  if (const auto* l = colour->paint->get_if<LaGouraudShading>()) return gouraud_mesh(*l, m, alpha);
  return std::nullopt;
}

std::string point(int x, int y, const char* flag = nullptr) {
  // Red is ten times x, so x must stay at 25 or below to keep the value within 255: x = 1 gives
  // 10, which the colour test looks for as 10/255.
  std::string p = "<Point X=\"" + std::to_string(x) + "\" Y=\"" + std::to_string(y) + "\"";
  if (flag) p += std::string(" EdgeFlag=\"") + flag + "\"";
  return p + "><Color Value=\"" + std::to_string(x * 10) + " 0 0\"/></Point>";
}

// Each triangle as the x of its corners (every point's x is its name).
std::vector<std::vector<int>> corners(const GouraudMesh& mesh) {
  std::vector<std::vector<int>> out;
  for (const MeshTriangle& t : mesh.triangles) {
    // The cast drops fractions, so the names hold only for whole x placed by the identity matrix.
    out.push_back({static_cast<int>(t[0].x), static_cast<int>(t[1].x), static_cast<int>(t[2].x)});
  }
  return out;
}

TEST(GouraudMeshTest, FreeListsFollowTheirEdgeFlags) {
  struct Case {
    const char* what;
    std::string points;
    std::vector<std::vector<int>> triangles;
  };
  // Point 4's flag 1 takes 2 and 3 from {1, 2, 3}; point 5's flag 2 takes 2 and 4 from {2, 3, 4}.
  // In the third case 4 starts afresh, so the flags of 5 and 6 do not count, and flag 9 acts as 0:
  // 7 begins a triangle that 8 leaves incomplete, and it is dropped.
  const Case cases[] = {
      {"three points", point(1, 0) + point(2, 1) + point(3, 0), {{1, 2, 3}}},
      {"flags 1 and 2 go on from the last triangle",
       point(1, 0) + point(2, 1) + point(3, 0) + point(4, 1, "1") + point(5, 2, "2"), {{1, 2, 3}, {2, 3, 4}, {2, 4, 5}}},
      {"flag 0 or none begins a new triangle", point(1, 0) + point(2, 1) + point(3, 0) + point(4, 1, "0") +
                                                   point(5, 2, "1") + point(6, 0) + point(7, 3, "9") + point(8, 1),
       {{1, 2, 3}, {4, 5, 6}}},
      {"the first three points' flags do not count", point(1, 0, "2") + point(2, 1, "1") + point(3, 0, "1"),
       {{1, 2, 3}}},
  };
  for (const Case& c : cases) {
    auto mesh = mesh_of("<GouraudShd>" + c.points + "</GouraudShd>");
    ASSERT_TRUE(mesh) << c.what;
    EXPECT_EQ(corners(*mesh), c.triangles) << c.what;
  }
  // Two points complete nothing; a third without Y voids the whole mesh.
  EXPECT_FALSE(mesh_of("<GouraudShd>" + point(1, 0) + point(2, 1) + "</GouraudShd>"));
  EXPECT_FALSE(mesh_of("<GouraudShd>" + point(1, 0) + point(2, 1) + "<Point X=\"3\"/></GouraudShd>"));
}

TEST(GouraudMeshTest, LatticesMakeTwoTrianglesACell) {
  const std::string rows = point(1, 0) + point(2, 0) + point(3, 0) + point(4, 1) + point(5, 1) + point(6, 1);
  // Cell 1, 2, 4, 5 splits along its 2-4 diagonal into {1, 2, 4} and {2, 5, 4}; point 7 starts a
  // third row that never fills.
  auto mesh = mesh_of("<LaGouraudShd VerticesPerRow=\"3\">" + rows + point(7, 2) + "</LaGouraudShd>");
  ASSERT_TRUE(mesh);
  EXPECT_EQ(corners(*mesh), (std::vector<std::vector<int>>{{1, 2, 4}, {2, 5, 4}, {2, 3, 5}, {3, 6, 5}}));
  // One row of six, rows of one, and no row length at all each give no mesh.
  EXPECT_FALSE(mesh_of("<LaGouraudShd VerticesPerRow=\"6\">" + rows + "</LaGouraudShd>"));
  EXPECT_FALSE(mesh_of("<LaGouraudShd VerticesPerRow=\"1\">" + rows + "</LaGouraudShd>"));
  EXPECT_FALSE(mesh_of("<LaGouraudShd>" + rows + "</LaGouraudShd>"));
}

// Corners go through the transform, colours get the alpha; BackColor
// counts with Extend 1 only.
TEST(GouraudMeshTest, PlacementColoursAndBackColour) {
  const std::string points = point(1, 0) + point(2, 1) + "<Point X=\"3\" Y=\"0\"/>";
  auto mesh = mesh_of("<GouraudShd Extend=\"1\">" + points + "<BackColor Value=\"0 0 255\"/></GouraudShd>",
                      Matrix::create(2, 0, 0, 2, 10, 20), 0.5);
  ASSERT_TRUE(mesh);
  const MeshTriangle& t = mesh->triangles.at(0);
  // x = 1 lands on 2 * 1 + 10 = 12, and y = 1 on 2 * 1 + 20 = 22.
  EXPECT_EQ(std::vector<double>({t[0].x, t[0].y, t[1].x, t[1].y}), std::vector<double>({12, 20, 14, 22}));
  EXPECT_DOUBLE_EQ(t[0].color.components[0], 10 / 255.0);
  EXPECT_DOUBLE_EQ(t[0].color.alpha, 0.5);
  EXPECT_EQ(t[2].color.to_css(), "rgba(0, 0, 0, 0.5)");  // no colour: black
  ASSERT_TRUE(mesh->back_color);
  EXPECT_EQ(mesh->back_color->to_css(), "rgba(0, 0, 255, 0.5)");
  auto plain = mesh_of("<GouraudShd>" + points + "<BackColor Value=\"0 0 255\"/></GouraudShd>");
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->back_color);
}

// Inside a triangle the pixels blend its corners; around it they repeat the
// nearest colour, so that nothing transparent borders the triangle.
TEST(GouraudMeshTest, PixelsBlendTheCornersAndSpreadAround) {
  GouraudMesh mesh;
  const Color red{ColorSpaceType::kRgb, {1, 0, 0, 0}, 1};
  const Color green{ColorSpaceType::kRgb, {0, 1, 0, 0}, 1};
  const Color blue{ColorSpaceType::kRgb, {0, 0, 1, 0}, 1};
  mesh.triangles.push_back({MeshVertex{0, 0, red}, MeshVertex{30, 0, green}, MeshVertex{0, 30, blue}});
  const MeshPixels px = mesh_pixels(mesh, 1, 512);
  // 30 units at one pixel a unit, plus two pixels of margin, make 32.
  EXPECT_EQ(px.width, 32u);
  EXPECT_EQ(px.height, 32u);
  EXPECT_TRUE(px.opaque);
  auto at = [&](double x, double y, int c) {
    const auto i = static_cast<std::size_t>((y - px.y) / px.pixel);
    const auto j = static_cast<std::size_t>((x - px.x) / px.pixel);
    return static_cast<int>(px.rgba[(i * px.width + j) * 4 + c]);
  };
  EXPECT_NEAR(at(0.5, 0.5, 0), 247, 3);   // by the red corner
  EXPECT_NEAR(at(10.5, 10.5, 0), 77, 3);  // near the centroid: 0.3, 0.35, 0.35
  EXPECT_NEAR(at(10.5, 10.5, 1), 89, 3);
  EXPECT_NEAR(at(10.5, 10.5, 2), 89, 3);
  EXPECT_NEAR(at(29.5, 29.5, 3), 255, 0);  // outside: spread, opaque
  // Too many pixels for the bound: coarser ones.
  const MeshPixels coarse = mesh_pixels(mesh, 0.01, 64);
  // 30 / 0.01 would be 3000 pixels; the bound of 64 less the two of margin leaves 62 to span the
  // 30 units.
  EXPECT_EQ(coarse.width, 64u);
  EXPECT_DOUBLE_EQ(coarse.pixel, 30.0 / 62);
}

}  // namespace
}  // namespace ofd
