// Where the characters of one text run (TextCode) stand: the glyph list the
// renderer hands to a backend, relative to the text object's box, placed by
// the one rule of place_run_glyphs (ofd/content_ops/text_ops.h).
#ifndef OFD_RENDER_RUN_GLYPHS_H_
#define OFD_RENDER_RUN_GLYPHS_H_

#include <span>
#include <vector>

#include "ofd/content_ops/text_ops.h"
#include "ofd/model/text_object.h"
#include "ofd/render/glyph.h"

namespace ofd {

// Returns one glyph per drawn character of `code` (control characters are
// not drawn), at the positions place_run_glyphs gives.
std::vector<Glyph> run_glyphs(const TextCode& code);

// Returns the glyphs of `code` with the glyph `mappings` of its run. With
// `by_glyph_id` (the run's font is embedded) a mapped glyph is drawn by its
// number; otherwise the characters a mapped glyph stands for are drawn in
// its place, the first at its position and the others after it by their
// advances, and a mapped glyph past the first draws nothing: glyph numbers
// mean nothing in another font, but the positions stay those of the glyphs.
std::vector<Glyph> run_glyphs(const TextCode& code, std::span<const RunGlyphMapping> mappings, bool by_glyph_id);

}  // namespace ofd

#endif  // OFD_RENDER_RUN_GLYPHS_H_
