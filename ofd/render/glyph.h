// One character of a text run with its position, as the renderer hands it
// to a backend.
#ifndef OFD_RENDER_GLYPH_H_
#define OFD_RENDER_GLYPH_H_

#include <optional>

namespace ofd {

struct Glyph {
  // Horizontal position relative to the run's origin. Absent for a glyph
  // that has no position of its own (past the last DeltaX value): it
  // follows the previous glyph by that glyph's advance.
  std::optional<double> x;
  double y = 0;
  char32_t ch = 0;

  bool operator==(const Glyph&) const = default;
};

}  // namespace ofd

#endif  // OFD_RENDER_GLYPH_H_
