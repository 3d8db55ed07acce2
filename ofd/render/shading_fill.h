// Fills that a colour element gives with a child instead of a plain colour:
// an axial or radial shading (drawn as a gradient) or a tiling pattern
// (whose cell the renderer draws and the backends repeat). The reader keeps
// such children as XML text; these functions read that text.
#ifndef OFD_RENDER_SHADING_FILL_H_
#define OFD_RENDER_SHADING_FILL_H_

#include <optional>
#include <string_view>

#include "ofd/render/gradient.h"
#include "ofd/render/tiling_pattern.h"
#include "ofd/types/color_value.h"
#include "ofd/types/matrix.h"
#include "ofd/xml/kept_xml.h"

namespace ofd {

// Returns whether `element` (the XML text of one element) is a Pattern.
bool is_pattern_element(std::string_view element);

// Returns the gradient of an AxialShd or RadialShd element in page
// coordinates: its points through `to_page` (the path's own transform onto
// the page), its radii scaled by the matrix's mean scale, its segments as
// stops (evenly spread where they give no Position), every stop's alpha
// times `alpha`. None for any other element, or one without a usable start
// and end point or any segment colour.
std::optional<Gradient> shading_gradient(std::string_view element, const Matrix& to_page, double alpha);

// How a colour element paints when a shading or pattern stands in it: with
// `gradient`, with `pattern` (its cell drawn at `alpha`, 0 to 1), or with
// neither: not at all. A Gouraud shading and a shading or pattern that
// cannot be read leave the area unpainted.
struct ShadedPaint {
  std::optional<Gradient> gradient;
  std::optional<TilingPattern> pattern;
  double alpha = 1.0;
};

// Returns how the colour element `name` ("FillColor" or "StrokeColor") of an
// object paints when it holds a shading or pattern, or none when it paints
// with its plain colour. The element is `colour` when the reader held it
// (its @Value is then only a stand-in for readers without shadings), else
// the one kept as written in `object_kept` (a colour without @Value).
// `to_page` and `alpha` are those of shading_gradient; the element's own
// @Alpha scales the alpha further (of a pattern, the alpha its cell is
// drawn with).
std::optional<ShadedPaint> shaded_paint(const std::optional<ColorValue>& colour, const KeptXml& object_kept,
                                        std::string_view name, const Matrix& to_page, double alpha);

}  // namespace ofd

#endif  // OFD_RENDER_SHADING_FILL_H_
