// The SVG backend's tiles of tiling patterns: what is drawn between
// begin_tile and end_tile is taken out of the page text and becomes the
// content of a <pattern> definition, which paths and text runs paint with.
#include "ofd/base/number_text.h"
#include "ofd/render/render_util.h"
#include "ofd/render/svg/svg_backend.h"
#include "ofd/render/svg/svg_markup.h"

namespace ofd::svg {
namespace {

// The markup of all the tiles of one page: a page that paints with many
// large patterns in many places must not grow without bound (the tile that
// passes the bound is the last one).
constexpr std::size_t kMaxPageTileBytes = 64u << 20;

// The start tag of a pattern repeating a width × height tile placed by
// `placement` in the user space of the element it paints, with `id`
// (left out when empty).
std::string pattern_start_tag(const std::string& id, double width, double height, const Matrix& placement) {
  std::string out = "<pattern";
  if (!id.empty()) append_attribute(out, "id", id);
  append_attribute(out, "patternUnits", "userSpaceOnUse");
  append_attribute(out, "width", plain_number(width));
  append_attribute(out, "height", plain_number(height));
  const std::string transform = matrix_transform_text(placement);
  if (!transform.empty()) append_attribute(out, "patternTransform", transform);
  out += '>';
  return out;
}

}  // namespace

Status SvgBackend::begin_tile(double width, double height, const Matrix& placement) {
  discard_path();
  if (!is_placeable_tile(width, height, placement)) {
    return std::unexpected(OfdError::render_error("pattern tile cannot be placed"));
  }
  std::string* page = doc_.page_text();
  if (page == nullptr) return std::unexpected(OfdError::render_error("pattern tile without a page"));
  // Refused before anything is drawn: a tile's markup, once drawn, may hold
  // definitions the rest of the page refers to.
  if (tile_bytes_ >= kMaxPageTileBytes) {
    return std::unexpected(OfdError::render_error("the page's pattern tiles are past their size"));
  }
  open_tiles_.push_back({page->size(), width, height, placement});
  return ok();
}

Result<std::size_t> SvgBackend::end_tile() {
  discard_path();
  std::string* page = doc_.page_text();
  if (open_tiles_.empty() || page == nullptr) return std::unexpected(OfdError::render_error("no pattern tile is open"));
  const OpenTile tile = open_tiles_.back();
  open_tiles_.pop_back();
  // The tile's markup moves from where it was drawn into the definition;
  // definitions it made itself (gradients, clip paths, inner patterns)
  // move with it and stay defined for the whole page.
  std::string content = page->substr(tile.offset);
  page->resize(tile.offset);
  const std::string id =
      content_id("pattern", pattern_start_tag("", tile.width, tile.height, tile.placement) + content);
  if (defined_ids_.insert(id).second) {
    tile_bytes_ += content.size();
    doc_.write_markup(pattern_start_tag(id, tile.width, tile.height, tile.placement));
    doc_.write_markup(content);
    doc_.write_markup("</pattern>\n");
  }
  tile_paints_.push_back("url(#" + id + ")");
  return tile_paints_.size() - 1;
}

std::optional<std::string> SvgBackend::tile_paint(std::optional<std::size_t> handle) const {
  if (!handle || *handle >= tile_paints_.size()) return std::nullopt;
  return tile_paints_[*handle];
}

void SvgBackend::drop_open_tiles() {
  if (open_tiles_.empty()) return;
  if (std::string* page = doc_.page_text(); page && open_tiles_.front().offset <= page->size()) {
    page->resize(open_tiles_.front().offset);
  }
  open_tiles_.clear();
}

}  // namespace ofd::svg
