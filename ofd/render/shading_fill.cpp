#include "ofd/render/shading_fill.h"

#include <pugixml.hpp>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "ofd/base/number_text.h"
#include "ofd/base/unicode_space.h"
#include "ofd/render/render_util.h"
#include "ofd/types/color_value.h"

namespace ofd {
namespace {

// The element name without its prefix.
std::string_view local_name(const pugi::xml_node& node) {
  std::string_view name = node.name();
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool parse_element(std::string_view text, pugi::xml_document& doc) {
  return doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8) &&
         doc.first_child().type() == pugi::node_element;
}

std::optional<double> number_attr(const pugi::xml_node& node, const char* name) {
  const pugi::xml_attribute a = node.attribute(name);
  if (!a) return std::nullopt;
  auto v = parse_f64(a.value());
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return *v;
}

std::optional<std::pair<double, double>> point_attr(const pugi::xml_node& node, const char* name) {
  const auto tokens = split_unicode_space(node.attribute(name).value());
  if (tokens.size() != 2) return std::nullopt;
  auto x = parse_f64(tokens[0]);
  auto y = parse_f64(tokens[1]);
  if (!x || !y) return std::nullopt;
  return std::pair{*x, *y};
}

}  // namespace

bool is_pattern_element(std::string_view element) {
  pugi::xml_document doc;
  return parse_element(element, doc) && local_name(doc.first_child()) == "Pattern";
}

std::optional<Gradient> shading_gradient(std::string_view element, const Matrix& m, double alpha) {
  pugi::xml_document doc;
  if (!parse_element(element, doc)) return std::nullopt;
  const pugi::xml_node shd = doc.first_child();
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

}  // namespace ofd
