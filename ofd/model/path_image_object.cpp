/*
 * Boundaries are held as text on path and image objects: box() parses that text at each call, and
 * set_boundary() replaces it.
 */
#include "ofd/model/box_access.h"
#include "ofd/model/image_object.h"
#include "ofd/model/path_object.h"

namespace ofd {

Result<Boundary> PathObject::box() const { return parse_box_text(boundary); }
void PathObject::set_boundary(const Boundary& b) { boundary = box_text(b); }

Result<Boundary> ImageObject::box() const { return parse_box_text(boundary); }
void ImageObject::set_boundary(const Boundary& b) { boundary = box_text(b); }

}  // namespace ofd
