/*
 * Turns a colour's pattern record into checked numbers, then into the list of cell copies that
 * make up one repeatable tile. tiling_pattern comes first: its positive, finite sizes and steps
 * are what tile_layout divides by. tile_layout works in the grid's own units and ignores the CTM,
 * which pattern_placement joins with the object's or the page's transform. The functions keep no
 * state, and an unusable pattern comes back as an empty optional.
 */
#include "ofd/render/tiling_pattern.h"

#include <cmath>

namespace ofd {
namespace {

// The step along one direction: the cell's size when absent, none when
// given but unusable.
std::optional<double> step_of(const std::optional<double>& step, double size) {
  if (!step) return size;
  if (*step == 0 || !std::isfinite(*step)) return std::nullopt;
  return std::abs(*step);
}

// Tests for != 0 because the remainder of a negative odd index is -1, and copies before the tile
// have negative indexes.
bool mirrored(bool reflects, long long index) { return reflects && index % 2 != 0; }

}  // namespace

bool TilingPattern::operator==(const TilingPattern& o) const {
  // Matrices are compared by their printed text, so they count as equal when to_string writes them
  // alike.
  if (width != o.width || height != o.height || x_step != o.x_step || y_step != o.y_step || reflect != o.reflect ||
      relative_to_page != o.relative_to_page || ctm.to_string() != o.ctm.to_string()) {
    return false;
  }
  // Covers two null cells and spares comparing a shared cell object by object.
  if (cell == o.cell) return true;
  return cell != nullptr && o.cell != nullptr && *cell == *o.cell;
}

std::optional<TilingPattern> tiling_pattern(const Pattern& record) {
  TilingPattern p;
  // Written as !(x > 0) so that NaN is turned away too.
  if (!record.width || !record.height || !(*record.width > 0) || !(*record.height > 0) ||
      !std::isfinite(*record.width) || !std::isfinite(*record.height)) {
    return std::nullopt;
  }
  p.width = *record.width;
  p.height = *record.height;
  const auto x_step = step_of(record.x_step, p.width);
  const auto y_step = step_of(record.y_step, p.height);
  if (!x_step || !y_step) return std::nullopt;
  p.x_step = *x_step;
  p.y_step = *y_step;
  p.reflect = record.reflect_method.value_or(PatternReflect::kNormal);
  p.relative_to_page = record.relative_to == PatternRelativeTo::kPage;
  if (record.ctm) p.ctm = *record.ctm;
  if (!record.cell) return std::nullopt;
  p.cell = &record.cell->objects;
  return p;
}

std::optional<TileLayout> tile_layout(const TilingPattern& p) {
  using Reflect = TilingPattern::Reflect;
  const bool rows = p.reflect == Reflect::kRow || p.reflect == Reflect::kRowAndColumn;
  const bool columns = p.reflect == Reflect::kColumn || p.reflect == Reflect::kRowAndColumn;
  const int nx = rows ? 2 : 1;
  const int ny = columns ? 2 : 1;
  TileLayout tile{nx * p.x_step, ny * p.y_step, {}};
  // Doubling a finite step can still overflow to infinity.
  if (!std::isfinite(tile.width) || !std::isfinite(tile.height) || !(tile.width > 0) || !(tile.height > 0)) {
    return std::nullopt;
  }
  // The copy at grid index i covers [i·step, i·step + size): the first that
  // still reaches into the tile is the first i above -size / step.
  const double first_x = std::floor(-p.width / p.x_step) + 1;
  const double first_y = std::floor(-p.height / p.y_step) + 1;
  // Counted in double before any index becomes an integer, so a huge ratio is refused here. A cell
  // 25 wide at step 10 starts at index -2, whose copy covers -20 to 5; one 1000 wide at step 1
  // starts at -999 and is over the limit.
  const double copies = (nx - first_x) * (ny - first_y);
  if (!std::isfinite(copies) || copies > static_cast<double>(kMaxCellCopies)) return std::nullopt;
  for (auto j = static_cast<long long>(first_y); j < ny; ++j) {
    for (auto i = static_cast<long long>(first_x); i < nx; ++i) {
      // A mirrored copy turns over inside its own box.
      const bool flip_x = mirrored(rows, i);
      const bool flip_y = mirrored(columns, j);
      const double x = static_cast<double>(i) * p.x_step;
      const double y = static_cast<double>(j) * p.y_step;
      // With step and width 10, mirrored copy 1 maps x to 20 - x, so content from 0 to 4 lands on
      // 16 to 20.
      tile.cells.push_back(Matrix::create(flip_x ? -1 : 1, 0, 0, flip_y ? -1 : 1, flip_x ? x + p.width : x,
                                          flip_y ? y + p.height : y));
    }
  }
  return tile;
}

Matrix pattern_placement(const TilingPattern& pattern, const Matrix& object_to_space, const Matrix& page_to_space) {
  return pattern.ctm.multiply(pattern.relative_to_page ? page_to_space : object_to_space);
}

}  // namespace ofd
