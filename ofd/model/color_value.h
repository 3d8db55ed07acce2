// ColorValue: the colour element (FillColor, StrokeColor) of text and path
// objects: its Value text, its Alpha, the ID of its colour-space resource,
// the pattern or shading it may paint with instead, and a colour space the
// XML never holds (set from a drawing parameter's colour-space resource).
// Turned into a Color on use.
#ifndef OFD_MODEL_COLOR_VALUE_H_
#define OFD_MODEL_COLOR_VALUE_H_

#include <optional>
#include <string>
#include <string_view>

#include "ofd/base/boxed.h"
#include "ofd/types/color.h"
#include "ofd/xml/kept_xml.h"

namespace ofd {

struct ColorPaint;  // color_paint.h: a colour's shading or pattern nests colours

struct ColorValue {
  std::string value;                           // @Value
  std::optional<ColorSpaceType> color_space;   // memory only
  std::optional<double> alpha;                 // @Alpha, 0 (transparent) to 255
  std::optional<std::string> color_space_id;   // @ColorSpace: ID of a colour-space resource
  // A Pattern, AxialShd, RadialShd, GouraudShd or LaGouraudShd child: it
  // paints in place of @Value, which may then be absent (read as "").
  Boxed<ColorPaint> paint;

  // A value with this text and no colour space.
  static ColorValue create(std::string value);
  // A copy with color_space set when `type` is exactly "RGB", "RGBA", "CMYK"
  // or "Gray"; any other text leaves it as it was.
  ColorValue with_color_space(std::string_view type) const;
  // The colour of the text as its colour space reads it. Three byte values
  // always give RGB; without a colour space the colour text grammar applies.
  // A text that cannot be read gives opaque black. @Alpha (0 to 255) scales
  // the colour's alpha.
  Color to_color() const;
  // Whether the element names a colour of its own: a @Value, or no paint
  // that stands in for it (a colour painting with a shading may leave
  // @Value out; the colour in force then stays as it was).
  bool names_color() const { return !value.empty() || !paint; }
  // "ColorValue { value: \"...\", color_space: Some(RGB) }" for log lines.
  std::string debug_string() const;

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const ColorValue&) const = default;
};

}  // namespace ofd

#endif  // OFD_MODEL_COLOR_VALUE_H_
