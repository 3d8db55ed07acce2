/*
 * Converts an Appearance's box between stored text and Boundary, parsing afresh on each box()
 * call.
 */
#include "ofd/model/annotation.h"

#include "ofd/model/box_access.h"

namespace ofd {

Result<Boundary> Appearance::box() const { return parse_box_text(boundary); }
void Appearance::set_boundary(const Boundary& b) { boundary = box_text(b); }

}  // namespace ofd
