// Where each character of a text run is placed from its @X, @Y, @DeltaX and
// @DeltaY: the one placement rule that the page operations and the renderer
// share.
#ifndef OFD_CONTENT_OPS_TEXT_OPS_H_
#define OFD_CONTENT_OPS_TEXT_OPS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ofd/model/text_object.h"

namespace ofd {

struct GlyphPosition {
  double x = 0;
  double y = 0;
  char32_t character = 0;
  bool operator==(const GlyphPosition&) const = default;
};

// A stretch of a run's characters drawn as the glyphs of a text object's
// glyph mapping (CGTransform), in positions of the run's characters.
struct RunGlyphMapping {
  std::size_t code_position = 0;
  std::size_t code_count = 0;
  std::vector<std::uint32_t> glyphs;
  bool operator==(const RunGlyphMapping&) const = default;
};

// One glyph of a run where the placement rule puts it, relative to the text
// object's box, and the characters it stands for.
struct PlacedGlyph {
  // None past the run's offsets: the glyph follows the previous one by that
  // glyph's advance. Also none when the position is not finite.
  std::optional<double> x;
  double y = 0;  // 0 when not finite
  std::size_t first = 0;  // index of its first character in the run's characters
  // The characters from `first` on that it stands for, control characters
  // among them included; 0 for a mapping's glyph past its first.
  std::size_t count = 1;
  std::optional<std::uint32_t> glyph_id;  // from a glyph mapping
  bool operator==(const PlacedGlyph&) const = default;
};

// Returns the glyphs of the run whose characters are `chars` (those of
// `code`): one per character, or the glyphs of a mapping for the
// characters it covers (positions and counts of mappings count the drawn
// characters, not the control characters). The first stands at (@X, @Y); each step to the next
// glyph adds its @DeltaX and @DeltaY value, so that a ligature takes one
// step. A step with a DeltaY value and no DeltaX value keeps x (a vertical
// label set as one column); a step with neither leaves the glyph, and every
// later one, without an x. Control characters outside mappings (line breaks
// and the like) take no glyph and no step. Mappings must be in order and
// apart, within `chars`, with at least one character and one glyph; others
// are not used.
std::vector<PlacedGlyph> place_run_glyphs(std::u32string_view chars, const TextCode& code,
                                          std::span<const RunGlyphMapping> mappings = {});

// X, then X plus the running sums of every @DeltaX value; empty for a run
// without characters.
std::vector<double> x_positions(const TextCode& code);

// One entry per drawn character, placed by place_run_glyphs; a character
// without an x of its own stands at X.
std::vector<GlyphPosition> glyph_positions(const TextCode& code);

// The glyph mappings of `text` that fall inside each of its runs, in run
// positions: a mapping's @CodePosition counts the drawn characters (not the
// control characters) of all the runs in order. A mapping across two runs, past the text, overlapping an
// earlier one, or whose Glyphs are not all glyph numbers, is left out.
// One list per run.
std::vector<std::vector<RunGlyphMapping>> run_glyph_mappings(const TextObject& text);

// Whether `c` is a control character (C0, DEL, C1): no glyph of a run.
bool is_control_character(char32_t c);

// The Unicode scalar values of UTF-8 text; a bad stretch of bytes gives
// U+FFFD (ofd/base/utf8_decode.h).
std::u32string utf8_code_points(std::string_view text);

}  // namespace ofd

#endif  // OFD_CONTENT_OPS_TEXT_OPS_H_
