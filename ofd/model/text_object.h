// Text objects: a block of text runs (TextCode) drawn with one font at one
// size, with its optional transform, colours, alpha and glyph mapping. The
// same record stands in a layer, in a composite and in an appearance.
#ifndef OFD_MODEL_TEXT_OBJECT_H_
#define OFD_MODEL_TEXT_OBJECT_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ofd/base/result.h"
#include "ofd/model/clips.h"
#include "ofd/model/delta_array.h"
#include "ofd/types/boundary.h"
#include "ofd/types/color.h"
#include "ofd/model/color_value.h"
#include "ofd/types/matrix.h"
#include "ofd/xml/kept_xml.h"

namespace ofd {

enum class TextAlign { kLeft, kCenter, kRight, kJustify, kTop, kMiddle, kBottom };
enum class TextDirection { kHorizontal, kVerticalLeftToRight, kVerticalRightToLeft };

// The font of a text object. font_id (@Font), size (@Size), weight
// (@Weight) and italic (@Italic) are in the XML, as attributes of the
// TextObject element; the rest is set by the drawing tools while the
// document is open.
struct Font {
  std::string font_id;
  std::optional<std::string> font_name;
  std::string size;  // kept as written ("3.1750" stays so)
  std::optional<bool> italic;
  std::optional<bool> bold;
  std::optional<bool> underline;
  std::optional<bool> strikeout;
  std::optional<std::string> font_color;
  std::optional<std::string> char_set;
  std::optional<double> scale;
  std::optional<double> h_scale;
  std::optional<double> v_scale;
  std::optional<std::string> family;
  std::optional<std::uint32_t> weight;  // 400 normal, 700 bold

  bool operator==(const Font&) const = default;
};

// One run of characters with its start position and offsets.
struct TextCode {
  std::string text;  // exactly as written: offsets count its characters
  std::optional<double> x;
  std::optional<double> y;
  std::optional<DeltaArray> delta_x;
  std::optional<DeltaArray> delta_y;
  std::optional<std::string> char_code;
  std::optional<bool> new_line;

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const TextCode&) const = default;
};

// A mapping between a stretch of characters and glyphs.
struct CGTransform {
  std::uint32_t code_position = 0;
  // Absent counts mean one, as the format defines.
  std::uint32_t glyph_count = 1;
  std::uint32_t code_count = 1;
  std::string glyphs;  // kept as text, not split

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const CGTransform&) const = default;
};

struct TextObject {
  std::string id;
  std::string boundary;  // box text, parsed on demand
  std::optional<std::string> hscale;
  Font font;
  std::optional<double> font_name;
  std::optional<double> font_size;
  std::vector<TextCode> text_codes;
  std::optional<std::string> ctm_str;
  std::optional<Matrix> ctm;
  std::optional<ColorValue> fill_color;
  std::optional<ColorValue> stroke_color;
  std::optional<double> alpha;
  std::optional<double> stroke_width;  // @LineWidth: of the outlines @Stroke draws
  std::optional<std::string> text_data;
  std::optional<double> line_space;
  std::optional<double> char_space;
  std::optional<TextAlign> h_align;
  std::optional<TextAlign> v_align;
  std::optional<TextDirection> direction;
  std::optional<bool> word_wrap;
  std::optional<double> rotation;
  std::optional<bool> fill;
  std::optional<bool> stroke;  // @Stroke: the glyph outlines are stroked
  std::optional<CGTransform> cg_transform;
  // Every glyph mapping after the first, in document order.
  std::vector<CGTransform> more_cg_transforms;
  std::optional<std::string> draw_param;  // @DrawParam: ID of a drawing parameter
  std::optional<Clips> clips;

  // Returns the box of `boundary`; fails when the text is not four numbers.
  [[nodiscard]] Result<Boundary> box() const;
  // Replaces `boundary` with the written form of `box`.
  void set_boundary(const Boundary& box);
  // Returns the texts of all runs joined with nothing between them.
  std::string plain_text() const;

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const TextObject&) const = default;
};

// Returns the texts of `codes` in order with nothing between them.
std::string concat_text_codes(std::span<const TextCode> codes);

}  // namespace ofd

#endif  // OFD_MODEL_TEXT_OBJECT_H_
