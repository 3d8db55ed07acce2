// A Gouraud mesh drawn into pixels here, for a page format without mesh
// gradients (SVG): each triangle's colours blended across it, and the
// pixels around the triangles given the colour of their nearest neighbour,
// so that an image of them stretched with smoothing and clipped to the
// triangles shows no seam at their edges. Colours along a triangle change
// linearly, which smoothing between pixel centres repeats exactly: the
// pixels can be coarse.
#ifndef OFD_RENDER_MESH_PIXELS_H_
#define OFD_RENDER_MESH_PIXELS_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "ofd/render/gouraud_mesh.h"

namespace ofd {

struct MeshPixels {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // Where the image lies: its corner and the side of one pixel, in the
  // mesh's coordinates.
  double x = 0;
  double y = 0;
  double pixel = 1;
  std::vector<std::uint8_t> rgba;  // not premultiplied, rows top first
  bool opaque = true;              // every alpha 255
};

// Returns the pixels of a drawable mesh: pixels of side `pixel` (larger
// when the image would be more than `max_side` pixels wide or high) over
// the mesh's bounds and one pixel around them.
MeshPixels mesh_pixels(const GouraudMesh& mesh, double pixel, std::uint32_t max_side);

}  // namespace ofd

#endif  // OFD_RENDER_MESH_PIXELS_H_
