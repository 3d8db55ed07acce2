// A tiling pattern that a colour element paints with in place of its
// colour: a cell of content objects repeated at fixed steps over the area it
// fills. Read from the Pattern element that the reader keeps as XML text;
// the renderer draws the cell and the backends repeat it.
#ifndef OFD_RENDER_TILING_PATTERN_H_
#define OFD_RENDER_TILING_PATTERN_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ofd/base/result.h"
#include "ofd/model/content_object.h"
#include "ofd/types/matrix.h"

namespace pugi {
class xml_node;
}  // namespace pugi

namespace ofd {

struct TilingPattern {
  // Which copies of the cell are mirrored: every other one along a row
  // (mirrored left to right), along a column (top to bottom), or both.
  enum class Reflect { kNormal, kRow, kColumn, kRowAndColumn };

  double width = 0;   // the cell, in its own units
  double height = 0;
  double x_step = 0;  // from one cell to the next (positive)
  double y_step = 0;
  Reflect reflect = Reflect::kNormal;
  // The cell grid starts at the page's origin instead of the object's.
  bool relative_to_page = false;
  Matrix ctm;  // the grid's units into the object's (or the page's)
  // The cell's content objects as the text of a page part holding them in
  // one layer, for the page reader.
  std::string cell_page;
};

// Returns the pattern of a Pattern element (its XML text, with or without
// prefixes). None when the text is no Pattern, @Width or @Height is missing,
// not a number, not finite or not positive, a step is zero or not finite
// (a missing step is the cell's size; a negative one lays the same grid), or
// there is no CellContent. An unknown @ReflectMethod is Normal, an unknown
// @RelativeTo is Object, an unreadable @CTM is the identity.
std::optional<TilingPattern> read_tiling_pattern(std::string_view element);
// The same, from the element already parsed.
std::optional<TilingPattern> read_tiling_pattern(const pugi::xml_node& node);

// Returns the content objects of the pattern's cell, read as the objects of
// a page layer (an object the reader cannot read is skipped, as on a
// page); fails with the reader's error.
[[nodiscard]] Result<std::vector<ContentObject>> read_cell_objects(const TilingPattern& pattern);

// The tile that repeats a pattern: the steps times the cells a reflection
// needs (two along a mirrored direction), and every copy of the cell that
// shows in it, as the transform from the cell's units to the tile's. A cell
// wider or taller than its step reaches into the next tile, so copies that
// start before the tile are listed too; the copies are in drawing order.
struct TileLayout {
  double width = 0;
  double height = 0;
  std::vector<Matrix> cells;
};

// Returns the tile of `pattern`, or none when it would need more than
// kMaxCellCopies copies of the cell (a cell many steps wide).
std::optional<TileLayout> tile_layout(const TilingPattern& pattern);

inline constexpr std::size_t kMaxCellCopies = 64;

// The transform from the pattern's grid to the coordinates it paints in:
// its CTM, then `object_to_space` (the object's own coordinates to those)
// or, for a pattern relative to the page, `page_to_space`.
Matrix pattern_placement(const TilingPattern& pattern, const Matrix& object_to_space, const Matrix& page_to_space);

}  // namespace ofd

#endif  // OFD_RENDER_TILING_PATTERN_H_
