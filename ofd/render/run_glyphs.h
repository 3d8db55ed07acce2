// Where the characters of one text run (TextCode) stand: the glyph list the
// renderer hands to a backend, relative to the text object's box.
#ifndef OFD_RENDER_RUN_GLYPHS_H_
#define OFD_RENDER_RUN_GLYPHS_H_

#include <vector>

#include "ofd/model/text_object.h"
#include "ofd/render/glyph.h"

namespace ofd {

// Returns one glyph per drawn character of `code`. The first stands at (@X,
// @Y); each step to the next character adds its @DeltaX and @DeltaY value.
// A step with a DeltaY value and no DeltaX value keeps x (a vertical label
// set as one column); a step with neither leaves the glyph, and every later
// one, without an x of its own, so that it follows the previous glyph by its
// advance. Control characters (line breaks and the like) are not drawn and
// take no step. Non-finite positions give no x and y 0.
std::vector<Glyph> run_glyphs(const TextCode& code);

}  // namespace ofd

#endif  // OFD_RENDER_RUN_GLYPHS_H_
