// Stand-in faces squeezed into the document's advances. A document places
// each glyph of a run (DeltaX) for the font it was made with; when the
// system lacks that font, a stand-in draws the text at the same places, and
// its glyphs may be wider than the room they get (a W on a half-em cell):
// they would run into their neighbours and past the lines around them. Such
// a glyph is scaled horizontally to fit its room, as PDF viewers do for
// fonts they substitute. A glyph is never widened, and a face of the family
// asked for, or a font the document embeds, is drawn as it is.
#ifndef OFD_RENDER_SUBSTITUTE_FIT_H_
#define OFD_RENDER_SUBSTITUTE_FIT_H_

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "ofd/render/glyph.h"
#include "ofd/render/system_font.h"

namespace ofd {

// The room the document gives glyph `i` of a run: the step from its
// position to the next glyph's; the last glyph gets the step after the
// nearest glyph before it of its own class (a whole cell, as CJK
// characters and the dashes and quotes of Chinese text take, or not: a
// date's last 日 is not given the cell of the digit before it).
// None where the positions do not say (a glyph without a position of its
// own, or one followed by such a glyph; a run of one glyph) or the step is
// not positive (glyphs stacked in a column).
std::optional<double> glyph_room(std::span<const Glyph> glyphs, std::size_t i);

// The horizontal scale of each glyph of a run drawn in the system `font` at
// `size` with the text's own horizontal scale `h_scale` (positions in the
// same units as the drawn glyphs): below 1 for a glyph that a stand-in face
// draws more than 3 % wider than its room (then drawn exactly as wide as its
// room), 1 for every other. Empty when every glyph is left as it is.
std::vector<double> substitute_fit_scales(std::span<const Glyph> glyphs, const SystemFont& font, double size,
                                          double h_scale);

}  // namespace ofd

#endif  // OFD_RENDER_SUBSTITUTE_FIT_H_
