#include "ofd/xml/internal/type_mappings.h"

#include <fmt/format.h>

namespace ofd::xml {

void Mapping<ColorValue>::fields(Fields<ColorValue>& f) { f.attr("@Value", &ColorValue::value); }

void Mapping<ColorRecordXml>::fields(Fields<ColorRecordXml>& f) {
  f.child("space", &ColorRecordXml::space);
  f.list("components", &ColorRecordXml::components, kRequired);
  f.child("alpha", &ColorRecordXml::alpha);
}

ColorRecordXml Mapping<Color>::to_xml(const Color& c) {
  return ColorRecordXml{c.space, {c.components.begin(), c.components.end()}, c.alpha};
}

MapResult<Color> Mapping<Color>::from_xml(ColorRecordXml xml) {
  if (xml.components.size() != 4) {
    return std::unexpected(
        fmt::format("invalid length {}, expected 4 components", xml.components.size()));
  }
  Color c{xml.space, {}, xml.alpha};
  std::copy(xml.components.begin(), xml.components.end(), c.components.begin());
  return c;
}

}  // namespace ofd::xml
