// The Renderer's tiles of tiling patterns: a pattern's cell drawn, copy by
// copy, into a tile that the backend then repeats over what paints with it.
#include <cstdio>
#include <string>

#include "ofd/render/render_util.h"
#include "ofd/render/renderer.h"

namespace ofd {
namespace {

// Tiles inside tiles are drawn as deep as patterns nest in a part (the
// reader's bound): what each level multiplies is bounded by the backends'
// own bounds on the tiles of a page (pixels in raster, markup in SVG).
constexpr int kMaxPatternDepth = 256;

}  // namespace

std::optional<std::size_t> Renderer::pattern_tile(const TilingPattern& pattern, const Matrix& placement, double alpha,
                                                  const OfdDocument& document) {
  if (pattern_depth_ >= kMaxPatternDepth) return std::nullopt;
  std::string where = placement.to_string();
  for (const PageTile& tile : page_tiles_) {
    if (tile.alpha == alpha && tile.placement == where && tile.pattern == pattern) return tile.handle;
  }
  const std::optional<std::size_t> handle = draw_tile(pattern, placement, alpha, document);
  page_tiles_.push_back({pattern, std::move(where), alpha, handle});
  return handle;
}

std::optional<std::size_t> Renderer::draw_tile(const TilingPattern& pattern, const Matrix& placement, double alpha,
                                               const OfdDocument& document) {
  auto unpainted = [](const std::string& why) {
    std::fputs(("pattern left unpainted: " + why + "\n").c_str(), stderr);
    return std::nullopt;
  };
  auto layout = tile_layout(pattern);
  if (!layout) return unpainted("its cell is too many steps wide");
  // A cell with nothing to draw (or only what the reader skipped) paints
  // nothing: no tile at all.
  if (pattern.cell == nullptr || pattern.cell->empty()) return std::nullopt;
  if (auto begun = backend_->begin_tile(layout->width, layout->height, placement); !begun) {
    return unpainted(begun.error().display());
  }
  // The cell is a page of its own: its objects start from the format's
  // defaults, in the cell's units, at the paint's alpha.
  const RenderState outer = state_;
  state_ = RenderState{};
  state_.alpha = alpha;
  ++pattern_depth_;
  for (const Matrix& cell : layout->cells) {
    // The first copy of a cell on the page is drawn as the page's own
    // content; every further copy, in this tile or another, is repeated.
    const RepeatScope repeat(*this, !placed_cells_.insert(pattern.cell).second);
    state_.ctm = cell;
    const double corners[4][2] = {{0, 0}, {pattern.width, 0}, {pattern.width, pattern.height}, {0, pattern.height}};
    bool clipped = static_cast<bool>(backend_->begin_path());
    for (int i = 0; i < 4 && clipped; ++i) {
      const double x = cell.a * corners[i][0] + cell.c * corners[i][1] + cell.e;
      const double y = cell.b * corners[i][0] + cell.d * corners[i][1] + cell.f;
      clipped = static_cast<bool>(i == 0 ? backend_->move_to(x, y) : backend_->line_to(x, y));
    }
    clipped = clipped && backend_->close_path() && backend_->push_clip(FillRule::kNonZero);
    if (!clipped) continue;
    for (const ContentObject& object : *pattern.cell) draw_or_skip(object, document);
    (void)backend_->pop_clip();
  }
  --pattern_depth_;
  state_ = outer;
  auto ended = backend_->end_tile();
  if (!ended) return unpainted(ended.error().display());
  return *ended;
}

}  // namespace ofd
