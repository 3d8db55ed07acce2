/*
 * Turns the two kinds of Gouraud shading into a plain list of coloured triangles in page
 * coordinates. Points are first transformed and given RGB colours; then either edge flags or a
 * grid of rows decide which three form a triangle. Both ways share the point conversion and the
 * background colour, and both give no mesh when a point is unusable or no triangle results. Other
 * helpers test a finished mesh and measure its extent.
 */
#include "ofd/render/gouraud_mesh.h"

#include <algorithm>
#include <cmath>

#include "ofd/render/render_util.h"

namespace ofd {
namespace {

// The corner of a point, or none without a finite X and Y.
std::optional<MeshVertex> vertex_of(const GouraudPoint& p, const Matrix& m, double alpha) {
  if (!p.x || !p.y) return std::nullopt;
  MeshVertex v;
  v.x = m.a * *p.x + m.c * *p.y + m.e;
  v.y = m.b * *p.x + m.d * *p.y + m.f;
  // Tested after the transform, so that a bad matrix or an overflow is caught as well as a bad
  // coordinate.
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) return std::nullopt;
  // A point without a colour counts as black. Colours are converted to RGB here, so each vertex of
  // the mesh is in the same space.
  v.color = (p.color ? p.color->to_color() : ColorValue::create("0 0 0").to_color()).to_rgb();
  v.color.alpha *= alpha;
  return v;
}

std::optional<std::vector<MeshVertex>> vertices_of(const std::vector<GouraudPoint>& points, const Matrix& m,
                                                  double alpha) {
  std::vector<MeshVertex> out;
  out.reserve(points.size());
  for (const GouraudPoint& p : points) {
    auto v = vertex_of(p, m, alpha);
    // One bad point rejects the whole list. Skipping it would shift the later points, whose index
    // ties them to their edge flag or their place in the grid.
    if (!v) return std::nullopt;
    out.push_back(*v);
  }
  return out;
}

// The BackColor that paints outside the triangles with @Extend 1.
template <class Shading>
std::optional<Color> back_color_of(const Shading& s, double alpha) {
  if (s.extend != 1u || !s.back_color) return std::nullopt;
  Color c = s.back_color->to_color().to_rgb();
  c.alpha *= alpha;
  return c;
}

}  // namespace

// An empty mesh is not drawable, and one non-finite corner rules out the whole mesh.
bool is_drawable(const GouraudMesh& mesh) {
  if (mesh.triangles.empty()) return false;
  for (const MeshTriangle& t : mesh.triangles) {
    for (const MeshVertex& v : t) {
      if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    }
  }
  return true;
}

// The mesh must hold at least one triangle, since the bounds start from its first corner;
// is_drawable() tests for that.
MeshBounds mesh_bounds(const GouraudMesh& mesh) {
  MeshBounds b{mesh.triangles[0][0].x, mesh.triangles[0][0].y, mesh.triangles[0][0].x, mesh.triangles[0][0].y};
  for (const MeshTriangle& t : mesh.triangles) {
    for (const MeshVertex& v : t) {
      b.x0 = std::min(b.x0, v.x);
      b.y0 = std::min(b.y0, v.y);
      b.x1 = std::max(b.x1, v.x);
      b.y1 = std::max(b.y1, v.y);
    }
  }
  return b;
}

std::optional<GouraudMesh> gouraud_mesh(const GouraudShading& shading, const Matrix& to_page, double alpha) {
  auto vertices = vertices_of(shading.points, to_page, alpha);
  if (!vertices) return std::nullopt;
  GouraudMesh mesh;
  std::vector<MeshVertex> pending;
  for (std::size_t i = 0; i < vertices->size(); ++i) {
    const MeshVertex& v = (*vertices)[i];
    // The vertices keep the order and number of the points, so the same index finds the flag. A
    // point without one counts as 0.
    const std::uint32_t flag = shading.points[i].edge_flag.value_or(0);
    // A vertex joins a new triangle when one is already begun, when there is none to extend, or
    // when its flag is 0 or above 2. The flags of the second and third vertex are therefore
    // ignored. One or two vertices left over at the end make no triangle.
    if (!pending.empty() || mesh.triangles.empty() || flag == 0 || flag > 2) {
      pending.push_back(v);
      if (pending.size() == 3) {
        mesh.triangles.push_back({pending[0], pending[1], pending[2]});
        pending.clear();
      }
      continue;
    }
    const MeshTriangle last = mesh.triangles.back();
    // Flag 1 shares the last triangle's edge from its second to its third corner, flag 2 the one
    // from its first to its third. With A, B, C flagged 0, D flagged 1 and E flagged 2, the
    // triangles are ABC, BCD and BDE.
    mesh.triangles.push_back(flag == 1 ? MeshTriangle{last[1], last[2], v} : MeshTriangle{last[0], last[2], v});
  }
  if (mesh.triangles.empty()) return std::nullopt;
  mesh.back_color = back_color_of(shading, alpha);
  return mesh;
}

std::optional<GouraudMesh> gouraud_mesh(const LaGouraudShading& shading, const Matrix& to_page, double alpha) {
  if (!shading.vertices_per_row || *shading.vertices_per_row < 2) return std::nullopt;
  const std::size_t per_row = *shading.vertices_per_row;
  // Whole rows only: 7 points at 3 per row make 2 rows, and the seventh is not drawn. It is still
  // converted below, so a bad one there also gives no mesh.
  const std::size_t rows = shading.points.size() / per_row;
  if (rows < 2) return std::nullopt;
  auto vertices = vertices_of(shading.points, to_page, alpha);
  if (!vertices) return std::nullopt;
  GouraudMesh mesh;
  // Stops one short of the last row and column because each cell needs a neighbour below and to
  // the right. R rows of C points give 2 * (R - 1) * (C - 1) triangles, so 2 rows of 3 give 4.
  for (std::size_t r = 0; r + 1 < rows; ++r) {
    for (std::size_t c = 0; c + 1 < per_row; ++c) {
      const MeshVertex& v00 = (*vertices)[r * per_row + c];
      const MeshVertex& v01 = (*vertices)[r * per_row + c + 1];
      const MeshVertex& v10 = (*vertices)[(r + 1) * per_row + c];
      const MeshVertex& v11 = (*vertices)[(r + 1) * per_row + c + 1];
      // The cell is cut along the diagonal from v01 to v10, which both triangles share, so they
      // cover it without a gap.
      mesh.triangles.push_back({v00, v01, v10});
      mesh.triangles.push_back({v01, v11, v10});
    }
  }
  mesh.back_color = back_color_of(shading, alpha);
  return mesh;
}

}  // namespace ofd
