// One glyph of a text run with its position, as the renderer hands it to a
// backend: a character, or a glyph of the embedded font by its number.
#ifndef OFD_RENDER_GLYPH_H_
#define OFD_RENDER_GLYPH_H_

#include <cstdint>
#include <optional>

namespace ofd {

struct Glyph {
  // Horizontal position relative to the run's origin. Absent for a glyph
  // that has no position of its own (past the last DeltaX value): it
  // follows the previous glyph by that glyph's advance.
  std::optional<double> x;
  double y = 0;
  // The character drawn, or with glyph_id the first character the glyph
  // stands for (0 for none).
  char32_t ch = 0;
  // The glyph of the run's embedded font by its number (a glyph mapping),
  // drawn in place of the font's glyph for `ch`.
  std::optional<std::uint32_t> glyph_id;

  bool operator==(const Glyph&) const = default;
};

}  // namespace ofd

#endif  // OFD_RENDER_GLYPH_H_
