/*
 * Turns the placed glyphs of a run into drawn ones: place_run_glyphs fixes where they stand, and
 * the loop then emits either one numbered glyph or the characters it stands for.
 */
#include "ofd/render/run_glyphs.h"

#include <string>

namespace ofd {

std::vector<Glyph> run_glyphs(const TextCode& code) { return run_glyphs(code, {}, false); }

std::vector<Glyph> run_glyphs(const TextCode& code, std::span<const RunGlyphMapping> mappings, bool by_glyph_id) {
  const std::u32string chars = utf8_code_points(code.text);
  const std::vector<PlacedGlyph> placed = place_run_glyphs(chars, code, mappings);
  std::vector<Glyph> glyphs;
  glyphs.reserve(placed.size());
  for (const PlacedGlyph& p : placed) {
    if (p.glyph_id && by_glyph_id) {
      glyphs.push_back({p.x, p.y, p.count > 0 ? chars[p.first] : U'\0', p.glyph_id});
      continue;
    }
    // Stays true past skipped control characters, so the first character actually drawn takes the
    // position.
    bool first = true;
    for (std::size_t k = 0; k < p.count; ++k) {
      if (is_control_character(chars[p.first + k])) continue;
      glyphs.push_back({first ? p.x : std::nullopt, p.y, chars[p.first + k], std::nullopt});
      first = false;
    }
  }
  return glyphs;
}

}  // namespace ofd
