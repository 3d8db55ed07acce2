// The box text of content records and appearances: reading it as a
// Boundary and replacing it with a written Boundary.
#ifndef OFD_MODEL_BOX_ACCESS_H_
#define OFD_MODEL_BOX_ACCESS_H_

#include <string>
#include <string_view>

#include "ofd/base/result.h"
#include "ofd/types/boundary.h"

namespace ofd {

// Returns the Boundary of a record's box text, or a Conversion error that
// carries the box grammar's message when the text is not four numbers.
// Records keep whatever text a file held, so callers must expect the error.
[[nodiscard]] Result<Boundary> parse_box_text(std::string_view text);

// Returns the written form of `box`: four shortest numbers, single spaces.
std::string box_text(const Boundary& box);

}  // namespace ofd

#endif  // OFD_MODEL_BOX_ACCESS_H_
