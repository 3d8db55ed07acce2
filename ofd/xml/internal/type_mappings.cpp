/*
 * Turns number lists and colours into XML text and back. A Color is read in two steps: the record
 * mapping first fills a ColorRecordXml, whose vector takes whatever number of components the
 * element holds, and from_xml then checks the count and builds the Color.
 */
#include "ofd/xml/internal/type_mappings.h"

#include <fmt/format.h>

#include "ofd/base/unicode_space.h"

namespace ofd::xml {

MapResult<std::vector<double>> read_number_list(std::string_view text) {
  std::vector<double> values;
  for (std::string_view token : split_unicode_space(text)) {
    auto v = parse_f64(token);
    if (!v) return std::unexpected(std::move(v).error());
    values.push_back(*v);
  }
  return values;
}

std::string write_number_list(const std::vector<double>& values) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ' ';
    out += format_f64(values[i]);
  }
  return out;
}

void Mapping<ColorRecordXml>::fields(Fields<ColorRecordXml>& f) {
  f.child("space", &ColorRecordXml::space);
  f.list("components", &ColorRecordXml::components, kRequired);
  f.child("alpha", &ColorRecordXml::alpha);
}

ColorRecordXml Mapping<Color>::to_xml(const Color& c) {
  return ColorRecordXml{c.space, {c.components.begin(), c.components.end()}, c.alpha};
}

MapResult<Color> Mapping<Color>::from_xml(ColorRecordXml xml) {
  // std::copy checks no bounds, so the count has to be settled before it: three components end
  // here with "invalid length 3, expected 4 components".
  if (xml.components.size() != 4) {
    return std::unexpected(
        fmt::format("invalid length {}, expected 4 components", xml.components.size()));
  }
  Color c{xml.space, {}, xml.alpha};
  std::copy(xml.components.begin(), xml.components.end(), c.components.begin());
  return c;
}

}  // namespace ofd::xml
