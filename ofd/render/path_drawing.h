// Drawing of one path object onto a render backend: the object's colours
// and stroke settings over the inherited drawing parameters, its outline
// from the abbreviated path data placed at its box origin under the current
// transform, and the paint call its @Fill and @Stroke ask for.
#ifndef OFD_RENDER_PATH_DRAWING_H_
#define OFD_RENDER_PATH_DRAWING_H_

#include <cstddef>
#include <functional>
#include <optional>

#include "ofd/base/result.h"
#include "ofd/model/path_object.h"
#include "ofd/render/draw_params.h"
#include "ofd/render/render_backend.h"
#include "ofd/render/tiling_pattern.h"
#include "ofd/types/matrix.h"

namespace ofd {

// Returns the parameters a path object is drawn with: `inherited` with the
// object's fill and stroke colours, fill rule, width, cap, join, miter limit
// and dashes (a negative width made its magnitude); opaque black stroke
// when neither the object nor `inherited` names a stroke colour.
DrawParams path_draw_params(const PathObject& path, const DrawParams& inherited);

// Makes the backend's tile of a pattern paint: given the pattern, its
// placement in the coordinates the path is drawn in and the alpha of its
// cell, returns the tile's handle, or none when it cannot be drawn.
using PatternTiles =
    std::function<std::optional<std::size_t>(const TilingPattern& pattern, const Matrix& placement, double alpha)>;

// Draws `path` with `backend`: its points through the path's own @CTM, then
// the box origin, then `ctm` (the renderer's CTM). Fails when the box text is not four
// numbers, the path data is malformed or the transform is not finite
// (RenderError); backend failures are returned. @Fill and @Stroke count by
// their value: stroke unless Stroke="false", fill only with Fill="true".
// `alpha` (0 to 1: the object's @Alpha and its composites') scales the
// fill and stroke colours. A fill or stroke colour holding a shading paints
// with its gradient, one holding a pattern with the tile `tiles` makes of
// it (shading_fill.h); without `tiles`, or when it makes none, that paint
// is left out.
[[nodiscard]] Status draw_path_object(const PathObject& path, const DrawParams& inherited,
                                      const Matrix& ctm, RenderBackend& backend, double alpha = 1.0,
                                      const PatternTiles& tiles = nullptr);

}  // namespace ofd

#endif  // OFD_RENDER_PATH_DRAWING_H_
