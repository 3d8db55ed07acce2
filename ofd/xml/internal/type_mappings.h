// Mappings of the value types that many records hold: the Matrix text of
// @CTM / CTM, the full Color record of composite objects and borders, and
// the colour-space names.
#ifndef OFD_XML_INTERNAL_TYPE_MAPPINGS_H_
#define OFD_XML_INTERNAL_TYPE_MAPPINGS_H_

#include "ofd/types/color.h"
#include "ofd/types/matrix.h"
#include "ofd/xml/internal/record_mapping.h"

namespace ofd::xml {

// A malformed matrix fails the read with the matrix message.
template <>
struct ValueText<Matrix> {
  static MapResult<Matrix> read(std::string_view text) { return Matrix::from_str(text); }
  static std::string write(const Matrix& m) { return m.to_string(); }
};

template <>
struct EnumNames<ColorSpaceType> {
  static constexpr auto kNames = kColorSpaceNames;
};

// A list of numbers in one text (@DashPattern): white-space separated,
// each read as a 64-bit float; one that does not read fails the list.
MapResult<std::vector<double>> read_number_list(std::string_view text);
std::string write_number_list(const std::vector<double>& values);

// The XML form of a Color: space, exactly four components, alpha.
struct ColorRecordXml {
  ColorSpaceType space = ColorSpaceType::kRgb;
  std::vector<double> components;
  double alpha = 1;
};
template <>
struct Mapping<ColorRecordXml> {
  static void fields(Fields<ColorRecordXml>& f);
};
template <>
struct Mapping<Color> {
  using Xml = ColorRecordXml;
  static Xml to_xml(const Color& c);
  static MapResult<Color> from_xml(Xml xml);
};

}  // namespace ofd::xml

#endif  // OFD_XML_INTERNAL_TYPE_MAPPINGS_H_
