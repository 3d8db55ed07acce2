// Fills that a colour gives with its paint instead of its plain colour: an
// axial or radial shading (drawn as a gradient) or a tiling pattern (whose
// cell the renderer draws and the backends repeat), read from the records
// the colour holds.
#ifndef OFD_RENDER_SHADING_FILL_H_
#define OFD_RENDER_SHADING_FILL_H_

#include <optional>

#include "ofd/model/color_value.h"
#include "ofd/model/shading.h"
#include <memory>

#include "ofd/render/gouraud_mesh.h"
#include "ofd/render/gradient.h"
#include "ofd/render/tiling_pattern.h"
#include "ofd/types/matrix.h"

namespace ofd {

// Returns the gradient of an axial or radial shading in page coordinates:
// its points through `to_page` (the path's own transform onto the page),
// its radii scaled by the matrix's mean scale, its segments as stops
// (evenly spread where they give no Position), every stop's alpha times
// `alpha`, extended beyond its ends as @Extend says (0, the default:
// neither; 1: before the start; 2: past the end; 3: both). None for a
// shading without a usable start and end point or any segment colour.
std::optional<Gradient> shading_gradient(const AxialShading& shading, const Matrix& to_page, double alpha);
std::optional<Gradient> shading_gradient(const RadialShading& shading, const Matrix& to_page, double alpha);

// How a colour paints when a shading or pattern stands in it: with
// `gradient`, with `mesh` (a Gouraud shading), with `pattern` (its cell
// drawn at `alpha`, 0 to 1), or with none: not at all. A shading or
// pattern that cannot be drawn leaves the area unpainted.
struct ShadedPaint {
  std::optional<Gradient> gradient;
  std::shared_ptr<const GouraudMesh> mesh;
  std::optional<TilingPattern> pattern;
  double alpha = 1.0;
};

// Returns how `colour` paints when it holds a shading or pattern, or none
// when it paints with its plain colour (or there is no colour). Its @Value
// is then only a stand-in for readers without shadings. `to_page` and
// `alpha` are those of shading_gradient; the colour's own @Alpha scales the
// alpha further (of a pattern, the alpha its cell is drawn with). A pattern
// refers to the colour's record, which must outlive it.
std::optional<ShadedPaint> shaded_paint(const std::optional<ColorValue>& colour, const Matrix& to_page,
                                        double alpha);

}  // namespace ofd

#endif  // OFD_RENDER_SHADING_FILL_H_
