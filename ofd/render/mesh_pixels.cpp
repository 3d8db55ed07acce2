/*
 * Rasterises a Gouraud mesh into an RGBA buffer. The grid is laid out from the mesh's bounds, then
 * each triangle colours the pixels whose centres it covers, and a last pass fills the other pixels
 * from those. The passes share a map of one byte per pixel, which tells a painted pixel from an
 * untouched one even where the painted alpha is 0. Spreading has to come after all the triangles,
 * because it reads the finished map and does not update it.
 */
#include "ofd/render/mesh_pixels.h"

#include <algorithm>
#include <cmath>

namespace ofd {
namespace {

std::uint8_t channel(double v) {
  // Written as a negation so that NaN also gives 0 and never reaches lround.
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<std::uint8_t>(std::lround(v * 255));
}

// Colours every pixel whose centre lies in the triangle; marks it set.
void fill_triangle(MeshPixels& out, std::vector<std::uint8_t>& set, const MeshTriangle& t) {
  // The corners in pixel units.
  double px[3], py[3];
  for (int i = 0; i < 3; ++i) {
    px[i] = (t[i].x - out.x) / out.pixel;
    py[i] = (t[i].y - out.y) / out.pixel;
  }
  // Twice the signed area. Its sign follows the winding, and dividing the weights by it cancels
  // that sign, so triangles of either winding are filled.
  const double area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
  if (area == 0 || !std::isfinite(area)) return;
  // Clamping before the cast keeps the loops inside the grid, so the indices into `set` and `rgba`
  // need no check of their own.
  const auto clamp_x = [&](double v) { return static_cast<long>(std::clamp(v, 0.0, double(out.width))); };
  const auto clamp_y = [&](double v) { return static_cast<long>(std::clamp(v, 0.0, double(out.height))); };
  const long x0 = clamp_x(std::floor(std::min({px[0], px[1], px[2]})));
  const long x1 = clamp_x(std::ceil(std::max({px[0], px[1], px[2]})));
  const long y0 = clamp_y(std::floor(std::min({py[0], py[1], py[2]})));
  const long y1 = clamp_y(std::ceil(std::max({py[0], py[1], py[2]})));
  for (long j = y0; j < y1; ++j) {
    for (long i = x0; i < x1; ++i) {
      const double cx = i + 0.5, cy = j + 0.5;
      // Barycentric weights of the centre; all at least 0 inside.
      const double w1 = ((cx - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (cy - py[0])) / area;
      const double w2 = ((px[1] - px[0]) * (cy - py[0]) - (cx - px[0]) * (py[1] - py[0])) / area;
      const double w0 = 1 - w1 - w2;
      // The slack keeps rounding from leaving a centre on a shared edge to neither triangle. Where
      // both accept it, the later triangle overwrites the earlier.
      constexpr double kEdge = -1e-9;
      if (w0 < kEdge || w1 < kEdge || w2 < kEdge) continue;
      const std::size_t at = static_cast<std::size_t>(j) * out.width + static_cast<std::size_t>(i);
      std::uint8_t* p = &out.rgba[at * 4];
      for (int c = 0; c < 3; ++c) {
        p[c] = channel(w0 * t[0].color.components[c] + w1 * t[1].color.components[c] +
                       w2 * t[2].color.components[c]);
      }
      p[3] = channel(w0 * t[0].color.alpha + w1 * t[1].color.alpha + w2 * t[2].color.alpha);
      set[at] = 1;
    }
  }
}

// Gives every pixel not set the colour of the nearest set one along its
// row, then along its column: what smoothing blends in at the triangles'
// edges is then their own colour, never a transparent black.
void spread(MeshPixels& out, std::vector<std::uint8_t>& set) {
  const std::size_t w = out.width, h = out.height;
  auto copy = [&](std::size_t to, std::size_t from) {
    std::copy_n(&out.rgba[from * 4], 4, &out.rgba[to * 4]);
  };
  std::vector<std::uint8_t> row_set(h, 0);
  for (std::size_t j = 0; j < h; ++j) {
    // Column of the last set pixel met in this row, -1 before the first. With only pixels 2 and 5
    // of 7 set, 0 and 1 are filled back from 2, 3 and 4 also take 2, and 6 takes 5.
    long last = -1;
    for (std::size_t i = 0; i < w; ++i) {
      const std::size_t at = j * w + i;
      if (set[at]) {
        if (last < 0) {
          for (std::size_t k = 0; k < i; ++k) copy(j * w + k, at);
        }
        last = static_cast<long>(i);
      } else if (last >= 0) {
        copy(at, j * w + static_cast<std::size_t>(last));
      }
    }
    // A row with one set pixel is fully coloured by now, so it can serve as a source for whole
    // empty rows.
    row_set[j] = last >= 0;
  }
  long last = -1;
  for (std::size_t j = 0; j < h; ++j) {
    if (row_set[j]) {
      if (last < 0) {
        for (std::size_t k = 0; k < j; ++k) std::copy_n(&out.rgba[j * w * 4], w * 4, &out.rgba[k * w * 4]);
      }
      last = static_cast<long>(j);
    } else if (last >= 0) {
      std::copy_n(&out.rgba[static_cast<std::size_t>(last) * w * 4], w * 4, &out.rgba[j * w * 4]);
    }
  }
}

}  // namespace

MeshPixels mesh_pixels(const GouraudMesh& mesh, double pixel, std::uint32_t max_side) {
  const MeshBounds b = mesh_bounds(mesh);
  // With a span of 100, a pixel of 1 and a `max_side` of 52, 102 pixels are too many: the side
  // becomes 100 / 50 = 2, which gives 50 + 2 = 52.
  const double span = std::max(b.x1 - b.x0, b.y1 - b.y0);
  // Two pixels beyond the bounds' own: one on each side.
  if (span / pixel + 2 > max_side) pixel = span / (max_side - 2);
  // Sizes and corners below divide by or offset with this value, so zero, negative, NaN and
  // infinity fall back to 1.
  if (!(pixel > 0) || !std::isfinite(pixel)) pixel = 1;
  MeshPixels out;
  out.pixel = pixel;
  out.x = b.x0 - pixel;
  out.y = b.y0 - pixel;
  // std::clamp needs its lower bound not above its upper, so `max_side` must be at least 2.
  out.width = static_cast<std::uint32_t>(std::clamp(std::ceil((b.x1 - b.x0) / pixel) + 2, 2.0, double(max_side)));
  out.height = static_cast<std::uint32_t>(std::clamp(std::ceil((b.y1 - b.y0) / pixel) + 2, 2.0, double(max_side)));
  out.rgba.assign(std::size_t{out.width} * out.height * 4, 0);
  std::vector<std::uint8_t> set(std::size_t{out.width} * out.height, 0);
  for (const MeshTriangle& t : mesh.triangles) fill_triangle(out, set, t);
  spread(out, set);
  // Visits the alpha bytes only. It runs after spread, so an untouched pixel counts with the alpha
  // it was given there.
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) {
    if (out.rgba[i] != 255) {
      out.opaque = false;
      break;
    }
  }
  return out;
}

}  // namespace ofd
