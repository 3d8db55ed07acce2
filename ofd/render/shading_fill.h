// Fills that a colour element gives with a child instead of a plain colour:
// an axial or radial shading (drawn as a gradient) or a tiling pattern
// (whose cell the model does not hold, so its area stays unfilled). The
// reader keeps such children as XML text; these functions read that text.
#ifndef OFD_RENDER_SHADING_FILL_H_
#define OFD_RENDER_SHADING_FILL_H_

#include <optional>
#include <string_view>

#include "ofd/render/gradient.h"
#include "ofd/types/matrix.h"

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

}  // namespace ofd

#endif  // OFD_RENDER_SHADING_FILL_H_
