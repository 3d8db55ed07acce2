#include "ofd/render/tiling_pattern.h"

#include <pugixml.hpp>

#include <cmath>

#include "ofd/model/page.h"
#include "ofd/render/internal/kept_element.h"
#include "ofd/xml/ofd_xml.h"

namespace ofd {
namespace {

using render_internal::load_element;
using render_internal::local_name;
using render_internal::number_attr;

// The step along one direction: the cell's size when absent, none when
// given but unusable.
std::optional<double> step_attr(const pugi::xml_node& node, const char* name, double size) {
  if (!node.attribute(name)) return size;
  const auto step = number_attr(node, name);
  if (!step || *step == 0) return std::nullopt;
  return std::abs(*step);
}

TilingPattern::Reflect reflect_of(std::string_view text) {
  if (text == "Row") return TilingPattern::Reflect::kRow;
  if (text == "Column") return TilingPattern::Reflect::kColumn;
  if (text == "RowAndColumn") return TilingPattern::Reflect::kRowAndColumn;
  return TilingPattern::Reflect::kNormal;
}

// The cell's objects as the page part the page reader takes: one layer
// holding copies of the cell's elements as written.
std::string cell_page_text(const pugi::xml_node& cell) {
  pugi::xml_document page;
  pugi::xml_node root = page.append_child("ofd:Page");
  root.append_attribute("xmlns:ofd") = std::string(kOfdNamespace).c_str();
  root.append_child("ofd:Area").append_child("ofd:PhysicalBox").text() = "0 0 1 1";
  pugi::xml_node layer = root.append_child("ofd:Content").append_child("ofd:Layer");
  layer.append_attribute("ID") = "0";
  for (const pugi::xml_node child : cell.children()) {
    if (child.type() == pugi::node_element) layer.append_copy(child);
  }
  return render_internal::node_text(page);
}

bool mirrored(bool reflects, long long index) { return reflects && index % 2 != 0; }

}  // namespace

std::optional<TilingPattern> read_tiling_pattern(std::string_view element) {
  pugi::xml_document doc;
  if (!load_element(element, doc)) return std::nullopt;
  return read_tiling_pattern(doc.first_child());
}

std::optional<TilingPattern> read_tiling_pattern(const pugi::xml_node& node) {
  if (local_name(node) != "Pattern") return std::nullopt;
  TilingPattern p;
  const auto width = number_attr(node, "Width");
  const auto height = number_attr(node, "Height");
  if (!width || !height || !(*width > 0) || !(*height > 0)) return std::nullopt;
  p.width = *width;
  p.height = *height;
  const auto x_step = step_attr(node, "XStep", p.width);
  const auto y_step = step_attr(node, "YStep", p.height);
  if (!x_step || !y_step) return std::nullopt;
  p.x_step = *x_step;
  p.y_step = *y_step;
  p.reflect = reflect_of(node.attribute("ReflectMethod").value());
  p.relative_to_page = std::string_view(node.attribute("RelativeTo").value()) == "Page";
  if (const pugi::xml_attribute ctm = node.attribute("CTM")) {
    if (auto m = Matrix::from_str(ctm.value())) p.ctm = *m;
  }
  for (const pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_element && local_name(child) == "CellContent") {
      p.cell_page = cell_page_text(child);
      return p;
    }
  }
  return std::nullopt;
}

Result<std::vector<ContentObject>> read_cell_objects(const TilingPattern& pattern) {
  OFD_ASSIGN_OR_RETURN(Page page, from_ofd_xml<Page>(pattern.cell_page));
  std::vector<ContentObject> objects;
  if (!page.content) return objects;
  for (Layer& layer : page.content->layers) {
    for (ContentObject& object : layer.objects) objects.push_back(std::move(object));
  }
  return objects;
}

std::optional<TileLayout> tile_layout(const TilingPattern& p) {
  using Reflect = TilingPattern::Reflect;
  const bool rows = p.reflect == Reflect::kRow || p.reflect == Reflect::kRowAndColumn;
  const bool columns = p.reflect == Reflect::kColumn || p.reflect == Reflect::kRowAndColumn;
  const int nx = rows ? 2 : 1;
  const int ny = columns ? 2 : 1;
  TileLayout tile{nx * p.x_step, ny * p.y_step, {}};
  if (!std::isfinite(tile.width) || !std::isfinite(tile.height) || !(tile.width > 0) || !(tile.height > 0)) {
    return std::nullopt;
  }
  // The copy at grid index i covers [i·step, i·step + size): the first that
  // still reaches into the tile is the first i above -size / step.
  const double first_x = std::floor(-p.width / p.x_step) + 1;
  const double first_y = std::floor(-p.height / p.y_step) + 1;
  const double copies = (nx - first_x) * (ny - first_y);
  if (!std::isfinite(copies) || copies > static_cast<double>(kMaxCellCopies)) return std::nullopt;
  for (auto j = static_cast<long long>(first_y); j < ny; ++j) {
    for (auto i = static_cast<long long>(first_x); i < nx; ++i) {
      // A mirrored copy turns over inside its own box.
      const bool flip_x = mirrored(rows, i);
      const bool flip_y = mirrored(columns, j);
      const double x = static_cast<double>(i) * p.x_step;
      const double y = static_cast<double>(j) * p.y_step;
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
