/*
 * Builds the path, text and image objects that user input inserts. Each build method takes an
 * identifier from the builder's counter, fills an object from its arguments and, for paths and
 * text, the stored style, and returns it without touching a document. The counter and the map of
 * image resources live in the builder, so numbering continues and equal images share a resource
 * only between calls on the same builder. Text sizes arrive in points and are converted before
 * anything is measured or placed.
 */
#include "app/components/drawing/content_builder.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/components/drawing/font_points.h"
#include "app/components/drawing/line_width.h"
#include "app/components/drawing/path_data.h"
#include "app/components/drawing/shape_geometry.h"
#include "ofd/base/bytes_hash.h"
#include "ofd/base/number_text.h"
#include "ofd/render/font_width.h"
#include "platform/uuid.h"

namespace app {
namespace {

// The decimal hash of the bytes: a key of `image_resources`, held in memory
// for this builder only (never stored or compared across runs).
std::string content_hash(std::span<const std::uint8_t> bytes) { return std::to_string(ofd::hash_bytes(bytes)); }

// Clamping moves the corner but does not shorten the sides: a box at x 2, 10 wide, with margin 3
// becomes x 0, 16 wide, and so ends at 16 where the unclamped one would end at 15.
ofd::Boundary widened_box(std::span<const Point> points, double margin) {
  const ofd::Boundary b = points_bounding_box(points);
  return {std::max(b.x - margin, 0.0), std::max(b.y - margin, 0.0), b.width + 2 * margin, b.height + 2 * margin};
}

}  // namespace

// The values follow the order of the fields: style, image resources, next identifier. Reordering
// the fields means changing this line.
ContentBuilder ContentBuilder::create(DrawStyle style) { return ContentBuilder{std::move(style), {}, 1000}; }

std::string ContentBuilder::new_object_id(std::string_view kind) {
  // The number keeps identifiers apart within one builder. Every builder made by `create` starts
  // at the same number, so between builders only the UUID part differs.
  const std::string id = fmt::format("{}_{}_{}", kind, next_id, platform::new_uuid_string().substr(0, 4));
  ++next_id;
  return id;
}

std::optional<ofd::ContentObject> ContentBuilder::build_path_object(std::span<const Point> points, DrawTool tool,
                                                                    const std::string& stroke_color,
                                                                    const std::optional<std::string>& fill_color,
                                                                    double stroke_width,
                                                                    const ofd::Boundary& box) {
  if (points.empty()) return std::nullopt;
  const double width = usable_line_width(stroke_width, style.stroke_width);
  // Taken before the path data is known, so a shape that turns out to have none still uses up a
  // number.
  std::string id = new_object_id("path");

  PathData shape;
  shape.points.assign(points.begin(), points.end());
  shape.stroke_color = stroke_color;
  shape.fill_color = fill_color;
  shape.tool = tool;
  shape.stroke_width = width;
  shape.boundary = box;
  std::string data = shape_path_data_relative(shape, box.x, box.y);
  if (data.empty()) return std::nullopt;

  const ofd::Boundary placed = box.is_valid() ? box : widened_box(points, 2 * style.stroke_width);

  ofd::PathObject path;
  path.id = std::move(id);
  path.boundary = placed.to_string();
  path.abbreviated_data = std::move(data);
  path.fill = fill_color.has_value();
  path.stroke = true;
  if (style.fill_color) path.fill_color = ofd::ColorValue::create(*style.fill_color);
  path.stroke_color = ofd::ColorValue::create(style.stroke_color);
  path.line_width = width;
  path.miter_limit = style.miter_limit;
  path.dash_offset = 0.0;
  path.dash_pattern = style.dash_pattern;
  return ofd::ContentObject(std::move(path));
}

ofd::ContentObject ContentBuilder::build_text_object(const std::string& text, const ofd::Boundary& box,
                                                     const std::string& font_family, double font_points) {
  // The size, the advances and the baseline are all in millimetres.
  const double font_size = font_points_to_mm(font_points);
  ofd::Font font;
  font.font_id = "font_" + platform::new_uuid_string();
  font.font_name = font_family;
  font.size = ofd::format_f64(font_size);
  font.font_color = style.fill_color;
  font.char_set = "unicode";
  font.bold = style.bold;
  font.italic = style.italic;
  font.underline = style.underline;
  font.strikeout = style.strikeout;

  ofd::TextCode code;
  code.text = text;
  code.x = 2.0;
  // The baseline lies 0.8 of the font size above the bottom edge, measured from the top of the
  // box. For 12 pt (4.2333 mm) in a box 20 high that is 20 - 3.3866, about 16.613.
  code.y = font_size * -0.8 + box.height;
  // Empty text leaves the advances unset instead of writing an empty array; its text code is still
  // added below.
  if (!text.empty()) code.delta_x = ofd::DeltaArray{ofd::measure_char_widths(font_family, text, font_size)};

  ofd::TextObject object;
  object.id = new_object_id("text");
  object.boundary = box.to_string();
  object.hscale = "1.0";
  object.font = std::move(font);
  object.text_codes.push_back(std::move(code));
  // @Alpha runs from 0 to 255, as the renderer and other readers take it:
  // typed text is drawn fully opaque.
  object.alpha = 255.0;
  if (style.fill_color) object.fill_color = ofd::ColorValue::create(*style.fill_color);
  object.stroke_color = ofd::ColorValue::create(style.stroke_color);
  object.fill = true;
  object.word_wrap = false;
  object.direction = ofd::TextDirection::kHorizontal;
  return ofd::ContentObject(std::move(object));
}

std::optional<ofd::ContentObject> ContentBuilder::build_image_object(std::span<const std::uint8_t> bytes,
                                                                     const ofd::Boundary& box,
                                                                     double /*rotation*/,
                                                                     std::string_view extension) {
  // Tested before an identifier is taken, so empty input leaves the counter alone.
  if (bytes.empty()) return std::nullopt;
  ofd::ImageObject image;
  image.id = new_object_id("image");

  const std::string hash = content_hash(bytes);
  auto known = image_resources.find(hash);
  if (known != image_resources.end()) {
    image.resource_id = known->second;
  } else {
    // A new image draws a second number: on a fresh builder the object takes 1000 and the resource
    // 1001. A repeated image takes only the object's number.
    image.resource_id = "img_" + new_object_id("res");
    image_resources.emplace(hash, image.resource_id);
  }

  image.boundary = box.to_string();
  // An image is drawn in a unit square, so the matrix scales it to the box's size. It has no
  // offset because the boundary already gives the position.
  image.ctm = ofd::Matrix::create(box.width, 0, 0, box.height, 0, 0);
  image.opacity = 1.0;
  // These are the file's bytes as they came, not base64 text, whatever the field is called.
  image.image_base64 = std::string(bytes.begin(), bytes.end());
  // Each call makes a new name, even when the resource is shared. An empty extension leaves a
  // trailing dot.
  image.image_name = fmt::format("{}.{}", platform::new_uuid_string(), extension);
  return ofd::ContentObject(std::move(image));
}

}  // namespace app
