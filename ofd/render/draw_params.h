// DrawParams: the drawing parameters in force (colours, stroke settings,
// font), which the renderer keeps in its drawing state and hands to the
// backend before every path and text. A copy owns its texts; the font bytes
// are shared and never change.
#ifndef OFD_RENDER_DRAW_PARAMS_H_
#define OFD_RENDER_DRAW_PARAMS_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ofd/model/image_object.h"
#include "ofd/model/path_object.h"
#include "ofd/model/style_names.h"
#include "ofd/render/gouraud_mesh.h"
#include "ofd/render/gradient.h"
#include "ofd/render/image_forms.h"
#include "ofd/types/color.h"

namespace ofd {

struct DrawParams {
  std::optional<Color> fill_color;
  std::optional<Color> stroke_color = Color{ColorSpaceType::kRgb, {0, 0, 0, 0}, 1};
  double stroke_width = 0.353;  // millimetres; the format's default line width
  LineCap line_cap = LineCap::kButt;
  LineJoin line_join = LineJoin::kMiter;
  double miter_limit = 4.0;
  std::optional<std::vector<double>> dash_pattern;
  double dash_offset = 0.0;
  std::string font_name = "宋体";
  std::string font_size = "3.0";  // as written in the document
  double opacity = 1.0;
  BlendMode blend_mode = BlendMode::kNormal;
  FillRule fill_rule = FillRule::kNonZero;
  std::optional<std::string> mime_type;  // of font_data
  // The embedded font file, shared with the document's cache: text objects
  // of one font hand the same bytes around instead of copying them.
  std::shared_ptr<const std::vector<std::uint8_t>> font_data;
  // Forms the backends make of font_data (the SVG backend's Base64 text,
  // once a second page embeds the font), kept with the document's bytes so
  // that every later page drawing the font shares them. Not part of the
  // debug form.
  std::shared_ptr<const ImageForms> font_forms;
  // Shadings that fill or stroke in place of fill_color and stroke_color
  // (page coordinates; for text, the coordinates of its glyph runs). Not
  // part of the debug form.
  std::optional<Gradient> fill_gradient;
  std::optional<Gradient> stroke_gradient;
  // Gouraud shadings that fill or stroke in place of the colours, in the
  // same coordinates as the gradients. Not part of the debug form.
  std::shared_ptr<const GouraudMesh> fill_mesh;
  std::shared_ptr<const GouraudMesh> stroke_mesh;
  // Tiles of tiling patterns that fill or stroke in place of the colours
  // and gradients: handles the backend gave out (end_tile) on the page being
  // drawn. Not part of the debug form.
  std::optional<std::size_t> fill_tile;
  std::optional<std::size_t> stroke_tile;
  // The @ID of the font resource that font_data comes from: two resources
  // may share a name but never their glyphs. Not part of the debug form.
  std::string font_id;
  // How a text paints its glyphs: filled with the fill colour (@Fill),
  // their outlines stroked with the stroke colour and width (@Stroke), or
  // both. Not part of the debug form.
  bool text_fill = true;
  bool text_stroke = false;
  // What the font resource states of its face (@FixedWidth, @Serif): the
  // kind of system face that stands in when the system knows nothing of
  // font_name. Not part of the debug form.
  bool font_fixed_width = false;
  bool font_serif = false;

  bool operator==(const DrawParams&) const = default;
};

// "DrawParams { fill_color: None, stroke_color: Some(...), ... }": the
// one-line debug form, fields in declaration order.
std::string debug_string(const DrawParams& params);

}  // namespace ofd

#endif  // OFD_RENDER_DRAW_PARAMS_H_
