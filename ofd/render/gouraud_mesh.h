// A Gouraud shading as the backends draw it: triangles in page coordinates
// with a colour at each corner, blended across each triangle, and the
// colour (if any) that paints the rest of the area the shading fills.
#ifndef OFD_RENDER_GOURAUD_MESH_H_
#define OFD_RENDER_GOURAUD_MESH_H_

#include <array>
#include <optional>
#include <vector>

#include "ofd/model/shading.h"
#include "ofd/types/color.h"
#include "ofd/types/matrix.h"

namespace ofd {

struct MeshVertex {
  double x = 0;
  double y = 0;
  Color color;  // RGB

  bool operator==(const MeshVertex&) const = default;
};

using MeshTriangle = std::array<MeshVertex, 3>;

struct GouraudMesh {
  std::vector<MeshTriangle> triangles;
  // With @Extend 1: the BackColor that paints what the triangles leave.
  std::optional<Color> back_color;

  bool operator==(const GouraudMesh&) const = default;
};

// Whether there is a triangle and every coordinate is finite.
bool is_drawable(const GouraudMesh& mesh);

// The corner (x0, y0) and far corner (x1, y1) of the box around every
// triangle of a drawable mesh.
struct MeshBounds {
  double x0, y0, x1, y1;
};
MeshBounds mesh_bounds(const GouraudMesh& mesh);

// Returns the triangles of a free list of points: a point with @EdgeFlag 0
// (or absent, or past 2) begins a triangle that the next two points
// complete; 1 makes one with the last two corners of the triangle before,
// 2 with its first and last. Points go through `to_page`, colours get
// their alpha times `alpha`; a point without a colour is black. None when
// a point has no usable X or Y, or no triangle is complete.
std::optional<GouraudMesh> gouraud_mesh(const GouraudShading& shading, const Matrix& to_page, double alpha);

// The same for a lattice: @VerticesPerRow points to a row (at least two,
// two rows at least; a last row that is not full is left out), each four
// neighbours two triangles.
std::optional<GouraudMesh> gouraud_mesh(const LaGouraudShading& shading, const Matrix& to_page, double alpha);

}  // namespace ofd

#endif  // OFD_RENDER_GOURAUD_MESH_H_
