#include "ofd/render/shading_fill.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "ofd/base/number_text.h"
#include "ofd/base/unicode_space.h"
#include "ofd/render/internal/kept_element.h"
#include "ofd/render/render_util.h"
#include "ofd/types/color_value.h"
#include "ofd/xml/kept_xml.h"

namespace ofd {
namespace {

using render_internal::load_element;
using render_internal::local_name;
using render_internal::number_attr;

std::optional<std::pair<double, double>> point_attr(const pugi::xml_node& node, const char* name) {
  const auto tokens = split_unicode_space(node.attribute(name).value());
  if (tokens.size() != 2) return std::nullopt;
  auto x = parse_f64(tokens[0]);
  auto y = parse_f64(tokens[1]);
  if (!x || !y) return std::nullopt;
  return std::pair{*x, *y};
}

// The gradient of a shading element; see shading_gradient.
std::optional<Gradient> gradient_of(const pugi::xml_node& shd, const Matrix& m, double alpha) {
  Gradient g;
  if (local_name(shd) == "AxialShd") {
    g.kind = Gradient::Kind::kAxial;
  } else if (local_name(shd) == "RadialShd") {
    g.kind = Gradient::Kind::kRadial;
  } else {
    return std::nullopt;
  }
  const auto start = point_attr(shd, "StartPoint");
  const auto end = point_attr(shd, "EndPoint");
  if (!start || !end) return std::nullopt;
  auto map = [&](std::pair<double, double> p) {
    return std::pair{m.a * p.first + m.c * p.second + m.e, m.b * p.first + m.d * p.second + m.f};
  };
  std::tie(g.x0, g.y0) = map(*start);
  std::tie(g.x1, g.y1) = map(*end);
  const double scale = mean_scale(m);
  g.r0 = number_attr(shd, "StartRadius").value_or(0) * scale;
  g.r1 = number_attr(shd, "EndRadius").value_or(0) * scale;
  std::vector<std::pair<std::optional<double>, Color>> segments;
  for (const pugi::xml_node seg : shd.children()) {
    if (local_name(seg) != "Segment") continue;
    for (const pugi::xml_node c : seg.children()) {
      if (local_name(c) != "Color") continue;
      ColorValue value = ColorValue::create(c.attribute("Value").value());
      value.alpha = number_attr(c, "Alpha");
      Color color = value.to_color();
      color.alpha *= alpha;
      segments.emplace_back(number_attr(seg, "Position"), color);
      break;
    }
  }
  if (segments.empty()) return std::nullopt;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const double even = segments.size() == 1 ? 0.0 : static_cast<double>(i) / (segments.size() - 1);
    g.stops.push_back({segments[i].first.value_or(even), segments[i].second});
  }
  if (!is_drawable(g)) return std::nullopt;
  return g;
}

// The paint of a shading or pattern element at `alpha`.
ShadedPaint paint_of(const pugi::xml_node& child, const Matrix& m, double alpha) {
  if (local_name(child) == "Pattern") return ShadedPaint{std::nullopt, read_tiling_pattern(child), alpha};
  return ShadedPaint{gradient_of(child, m, alpha), std::nullopt, alpha};
}

bool is_paint_child(std::string_view name) {
  return name == "AxialShd" || name == "RadialShd" || name == "GouraudShd" || name == "LaGouraudShd" ||
         name == "Pattern";
}

// A colour's @Alpha (0 to 255) as a factor; absent or unreadable gives 1.
double colour_alpha(std::optional<double> alpha) {
  if (!alpha) return 1.0;
  return std::isnan(*alpha) ? 0.0 : std::clamp(*alpha / 255.0, 0.0, 1.0);
}

}  // namespace

bool is_pattern_element(std::string_view element) {
  pugi::xml_document doc;
  return load_element(element, doc) && local_name(doc.first_child()) == "Pattern";
}

std::optional<Gradient> shading_gradient(std::string_view element, const Matrix& m, double alpha) {
  pugi::xml_document doc;
  if (!load_element(element, doc)) return std::nullopt;
  return gradient_of(doc.first_child(), m, alpha);
}

std::optional<ShadedPaint> shaded_paint(const std::optional<ColorValue>& colour, const KeptXml& object_kept,
                                        std::string_view name, const Matrix& to_page, double alpha) {
  if (colour) {
    for (const std::string& element : colour->kept.elements) {
      if (!is_paint_child(kept_element_name(element))) continue;
      pugi::xml_document doc;
      if (!load_element(element, doc)) return ShadedPaint{};
      return paint_of(doc.first_child(), to_page, alpha * colour_alpha(colour->alpha));
    }
    return std::nullopt;
  }
  for (const std::string& element : object_kept.elements) {
    if (kept_element_name(element) != name) continue;
    pugi::xml_document doc;
    if (!load_element(element, doc)) return std::nullopt;
    const pugi::xml_node colour_node = doc.first_child();
    for (const pugi::xml_node child : colour_node.children()) {
      if (child.type() != pugi::node_element || !is_paint_child(local_name(child))) continue;
      return paint_of(child, to_page, alpha * colour_alpha(number_attr(colour_node, "Alpha")));
    }
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace ofd
