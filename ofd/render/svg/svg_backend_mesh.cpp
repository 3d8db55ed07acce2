// The SVG backend's Gouraud shadings. A page format without mesh gradients
// shows a mesh as an image of its colours (mesh_pixels.h) stretched with
// smoothing and clipped to its triangles, inside the clip (or, for a
// stroke, the mask) of what it paints. The image is far smaller than
// triangles cut finely enough to hide their steps, and looks the same:
// colours change linearly across a triangle, which smoothing between
// coarse pixels repeats.
#include <algorithm>
#include <cmath>
#include <string>

#include "ofd/base/number_text.h"
#include "ofd/render/mesh_pixels.h"
#include "ofd/render/png_writer.h"
#include "ofd/render/svg/svg_backend.h"
#include "ofd/render/svg/svg_markup.h"

namespace ofd::svg {
namespace {

// Pixels half a unit wide (half a millimetre on a page), at most this many
// to a side: smoothing hides them at any zoom.
constexpr double kMeshPixel = 0.5;
constexpr std::uint32_t kMeshMaxSide = 512;

// The triangles as one path, each turned the same way round, so that
// filling by the nonzero rule gives their union.
std::string triangles_path(const GouraudMesh& mesh) {
  std::string d;
  for (const MeshTriangle& t : mesh.triangles) {
    const double turn = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y);
    const int order[3] = {0, turn < 0 ? 2 : 1, turn < 0 ? 1 : 2};
    for (int k = 0; k < 3; ++k) {
      d += k == 0 ? "M " : "L ";
      append_f64(d, t[order[k]].x);
      d += ' ';
      append_f64(d, t[order[k]].y);
      d += ' ';
    }
    d += "Z ";
  }
  if (!d.empty()) d.pop_back();
  return d;
}

}  // namespace

std::optional<std::string> SvgBackend::write_mesh(const GouraudMesh& mesh) {
  if (!is_drawable(mesh)) return std::nullopt;
  const MeshPixels pixels = mesh_pixels(mesh, kMeshPixel, kMeshMaxSide);
  const bool opaque = pixels.opaque;
  auto png = write_png(
      pixels.width, pixels.height,
      [&](std::uint32_t y, std::uint8_t* out) {
        const std::uint8_t* row = &pixels.rgba[std::size_t{y} * pixels.width * 4];
        for (std::uint32_t x = 0; x < pixels.width; ++x) {
          const std::size_t n = opaque ? 3 : 4;
          for (std::size_t c = 0; c < n; ++c) out[x * n + c] = row[x * 4 + c];
        }
      },
      {PngSpeed::kFast, opaque ? PngPixels::kRgb : PngPixels::kRgba, PngFilter::kSub});
  if (!png) return std::nullopt;
  std::string clip = "<path";
  append_attribute(clip, "d", triangles_path(mesh));
  clip += "/>";
  std::string image = "<image";
  append_attribute(image, "x", plain_number(pixels.x));
  append_attribute(image, "y", plain_number(pixels.y));
  append_attribute(image, "width", plain_number(pixels.width * pixels.pixel));
  append_attribute(image, "height", plain_number(pixels.height * pixels.pixel));
  image += " preserveAspectRatio=\"none\" xlink:href=\"";
  append_data_uri_xml(image, "image/png", *png);
  image += "\"/>";
  const std::string id = content_id("mesh", clip + image);
  if (defined_ids_.insert(id).second) {
    std::string markup = "<defs><clipPath";
    append_attribute(markup, "id", id + "-clip");
    markup += '>' + clip + "</clipPath><g";
    append_attribute(markup, "id", id);
    append_attribute(markup, "clip-path", "url(#" + id + "-clip)");
    markup += '>' + image + "</g></defs>\n";
    doc_.write_markup(markup);
  }
  return id;
}

void SvgBackend::paint_mesh(const GouraudMesh& mesh, const std::string& shapes, bool stroke,
                            const std::string& transform) {
  const std::optional<std::string> id = write_mesh(mesh);
  if (!id) return;
  std::string markup;
  const std::string area = content_id(stroke ? "mask" : "clip", shapes);
  if (defined_ids_.insert(area).second) {
    markup = stroke ? "<mask" : "<clipPath";
    append_attribute(markup, "id", area);
    if (stroke) markup += " maskUnits=\"userSpaceOnUse\" x=\"-1e5\" y=\"-1e5\" width=\"2e5\" height=\"2e5\"";
    markup += '>' + shapes + (stroke ? "</mask>\n" : "</clipPath>\n");
  }
  markup += "<g";
  append_attribute(markup, stroke ? "mask" : "clip-path", "url(#" + area + ")");
  markup += '>';
  if (!transform.empty()) {
    markup += "<g";
    append_attribute(markup, "transform", transform);
    markup += '>';
  }
  if (mesh.back_color) {
    // The rest of the area painted: a rectangle far larger than the mesh,
    // cut down by the clip.
    const MeshBounds b = mesh_bounds(mesh);
    const double margin = std::max(1e4, 10 * std::max(b.x1 - b.x0, b.y1 - b.y0));
    markup += "<rect";
    append_attribute(markup, "x", plain_number(b.x0 - margin));
    append_attribute(markup, "y", plain_number(b.y0 - margin));
    append_attribute(markup, "width", plain_number(b.x1 - b.x0 + 2 * margin));
    append_attribute(markup, "height", plain_number(b.y1 - b.y0 + 2 * margin));
    append_attribute(markup, "fill", mesh.back_color->to_css());
    markup += "/>";
  }
  markup += "<use";
  append_attribute(markup, "xlink:href", "#" + *id);
  markup += "/>";
  if (!transform.empty()) markup += "</g>";
  markup += "</g>\n";
  doc_.write_markup(markup);
}

}  // namespace ofd::svg
