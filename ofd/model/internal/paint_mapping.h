// XML mappings of colour elements and what they may paint with: the
// ColorValue of text and path objects, the shadings with their segments and
// points, and tiling patterns with their cell (whose objects read as a
// layer's). Everything inside a shading or pattern reads leniently: a value
// that does not read is kept as written, a colour may go without @Value,
// and a second child where one is held is kept as written, so that a
// shading never costs the part it stands in.
#ifndef OFD_MODEL_INTERNAL_PAINT_MAPPING_H_
#define OFD_MODEL_INTERNAL_PAINT_MAPPING_H_

#include <array>
#include <string_view>

#include "ofd/model/color_paint.h"
#include "ofd/model/color_value.h"
#include "ofd/xml/internal/record_mapping.h"
#include "ofd/xml/internal/type_mappings.h"

namespace ofd::xml {

// "x y": exactly two numbers.
template <>
struct ValueText<ShadingPosition> {
  static MapResult<ShadingPosition> read(std::string_view text);
  static std::string write(const ShadingPosition& p);
};

template <>
struct EnumNames<ShadingMapType> {
  static constexpr std::array<std::string_view, 3> kNames = {"Direct", "Repeat", "Reflect"};
};
template <>
struct EnumNames<PatternReflect> {
  static constexpr std::array<std::string_view, 4> kNames = {"Normal", "Row", "Column", "RowAndColumn"};
};
template <>
struct EnumNames<PatternRelativeTo> {
  static constexpr std::array<std::string_view, 2> kNames = {"Page", "Object"};
};

template <>
struct ContentVariant<ColorPaint> {
  static constexpr auto kNames = kColorPaintNames;
  static ColorPaint::Variant& get(ColorPaint& c) { return c.value; }
  static const ColorPaint::Variant& get(const ColorPaint& c) { return c.value; }
};

// <FillColor Value="..." ColorSpace="..." Alpha="...">[a paint child]</FillColor>;
// @Value may be left out when a paint child stands in it.
template <>
struct Mapping<ColorValue> {
  static void fields(Fields<ColorValue>& f);
};
template <>
struct Mapping<ShadingSegment> {
  static void fields(Fields<ShadingSegment>& f);
};
template <>
struct Mapping<AxialShading> {
  static void fields(Fields<AxialShading>& f);
};
template <>
struct Mapping<RadialShading> {
  static void fields(Fields<RadialShading>& f);
};
template <>
struct Mapping<GouraudPoint> {
  static void fields(Fields<GouraudPoint>& f);
};
template <>
struct Mapping<GouraudShading> {
  static void fields(Fields<GouraudShading>& f);
};
template <>
struct Mapping<LaGouraudShading> {
  static void fields(Fields<LaGouraudShading>& f);
};
template <>
struct Mapping<PatternCell> {
  static void fields(Fields<PatternCell>& f);
};
template <>
struct Mapping<Pattern> {
  static void fields(Fields<Pattern>& f);
};

// Hand-finished descriptors (defined in paint_mapping.cpp).
template <>
const RecordDesc& desc_of<ColorValue>();
template <>
const RecordDesc& desc_of<ShadingSegment>();
template <>
const RecordDesc& desc_of<GouraudPoint>();
template <>
const RecordDesc& desc_of<GouraudShading>();
template <>
const RecordDesc& desc_of<LaGouraudShading>();
template <>
const RecordDesc& desc_of<PatternCell>();

// Whether the element has a child that a ColorValue holds as its paint.
bool has_paint_child(XmlNode node);

}  // namespace ofd::xml

#endif  // OFD_MODEL_INTERNAL_PAINT_MAPPING_H_
