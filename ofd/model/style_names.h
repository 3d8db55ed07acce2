// The names of the drawing-style enumerations (line caps and joins, fill
// rules, blend modes) as the debug forms of records and of the drawing
// state print them, kept in one place so the two forms never disagree.
#ifndef OFD_MODEL_STYLE_NAMES_H_
#define OFD_MODEL_STYLE_NAMES_H_

#include <string_view>

#include "ofd/model/image_object.h"
#include "ofd/model/path_object.h"

namespace ofd {

// Each returns the variant's name as declared, e.g. "Butt" or "ColorDodge".
std::string_view line_cap_name(LineCap cap);
std::string_view line_join_name(LineJoin join);
std::string_view fill_rule_name(FillRule rule);
std::string_view blend_mode_name(BlendMode mode);

}  // namespace ofd

#endif  // OFD_MODEL_STYLE_NAMES_H_
