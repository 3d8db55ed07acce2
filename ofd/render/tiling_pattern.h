// A tiling pattern as the renderer draws it: the cell and steps of a
// colour's Pattern record checked and with their defaults filled in, and the
// tile that repeats the cell. The renderer draws the cell's objects into the
// tile and the backends repeat it.
#ifndef OFD_RENDER_TILING_PATTERN_H_
#define OFD_RENDER_TILING_PATTERN_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ofd/model/content_object.h"
#include "ofd/model/pattern.h"
#include "ofd/types/matrix.h"

namespace ofd {

struct TilingPattern {
  using Reflect = PatternReflect;

  double width = 0;   // the cell, in its own units
  double height = 0;
  double x_step = 0;  // from one cell to the next (positive)
  double y_step = 0;
  Reflect reflect = Reflect::kNormal;
  // The cell grid starts at the page's origin instead of the object's.
  bool relative_to_page = false;
  Matrix ctm;  // the grid's units into the object's (or the page's)
  // The cell's content objects, as the document holds them (read with their
  // part); never null in a pattern tiling_pattern gives.
  const std::vector<ContentObject>* cell = nullptr;

  // The same cell drawn the same way: equal fields and equal cell objects.
  bool operator==(const TilingPattern& other) const;
};

// Returns the pattern `record` tiles as. None when @Width or @Height is
// missing, not finite or not positive, a step is zero or not finite (a
// missing or unreadable step is the cell's size; a negative one lays the
// same grid), or there is no CellContent. A missing or unknown
// @ReflectMethod is Normal, @RelativeTo Object, @CTM the identity. The
// pattern refers to the record's cell: the record must outlive it.
std::optional<TilingPattern> tiling_pattern(const Pattern& record);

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
