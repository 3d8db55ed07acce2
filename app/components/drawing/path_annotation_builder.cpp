/*
 * Converts a finished shape into an annotation in one pass: settle the box, write the path data
 * relative to its corner, then fill in the annotation, the path object and the appearance that
 * holds it. Colours, fill and width come from the shape first and from the builder's style where
 * the shape has none; cap, join, miter limit and dashes come from the style alone. Building leaves
 * the builder unchanged, so one builder can serve many shapes.
 */
#include "app/components/drawing/path_annotation_builder.h"

#include <fmt/chrono.h>
#include <fmt/core.h>

#include <cmath>
#include <ctime>
#include <string>
#include <utility>

#include "app/components/drawing/line_width.h"
#include "app/components/drawing/shape_geometry.h"
#include "ofd/base/number_text.h"
#include "platform/uuid.h"

namespace app {
namespace {

using ofd::AnnotationSubtype;
using ofd::AnnotationType;

// The text carries no zone, so it can be read only as the local time of the machine that wrote it.
std::string local_time_text() {
  return fmt::format("{:%Y-%m-%d %H:%M:%S}", fmt::localtime(std::time(nullptr)));
}

// A UUID's first group is its first 8 hexadecimal digits.
std::string new_annotation_id() { return "path_" + platform::new_uuid_string().substr(0, 8); }

// The box of the points with a margin of 2 on every side.
ofd::Boundary box_with_margin(const std::vector<Point>& points) {
  // The corner moves by 2 and the size grows by 4, half of it for each side: points (10, 20) and
  // (30, 50) give the box 8 18 24 34.
  const ofd::Boundary b = points_bounding_box(points);
  return {b.x - 2, b.y - 2, b.width + 4, b.height + 4};
}

}  // namespace

// The switch has no default label, so a compiler can warn when a DrawTool value has no case. Tools
// that share a return become indistinguishable by type and subtype.
AnnotationKind annotation_kind_of_tool(DrawTool tool) {
  switch (tool) {
    case DrawTool::kWatermark: return {AnnotationType::kWatermark, AnnotationSubtype::kText};
    case DrawTool::kHighlight:
    case DrawTool::kRectHighlight: return {AnnotationType::kHighlight, AnnotationSubtype::kHighlight};
    case DrawTool::kStrikeout: return {AnnotationType::kHighlight, AnnotationSubtype::kStrikeout};
    case DrawTool::kUnderline: return {AnnotationType::kHighlight, AnnotationSubtype::kUnderline};
    case DrawTool::kSquiggly: return {AnnotationType::kHighlight, AnnotationSubtype::kSquiggly};
    case DrawTool::kLink:
    case DrawTool::kFileAttachment: return {AnnotationType::kLink, AnnotationSubtype::kUri};
    case DrawTool::kStamp: return {AnnotationType::kStamp, AnnotationSubtype::kImage};
    case DrawTool::kSignature: return {AnnotationType::kStamp, AnnotationSubtype::kSignatureInFile};
    case DrawTool::kSound:
    case DrawTool::kVideo: return {AnnotationType::kStamp, AnnotationSubtype::kComposite};
    case DrawTool::kText: return {AnnotationType::kText, AnnotationSubtype::kComment};
    case DrawTool::kFreeText: return {AnnotationType::kText, AnnotationSubtype::kFreeText};
    case DrawTool::kFormField: return {AnnotationType::kText, AnnotationSubtype::kTextBox};
    case DrawTool::kCallout: return {AnnotationType::kText, AnnotationSubtype::kCallout};
    // Tools without a shape kind of their own share the ink kind of free drawing.
    case DrawTool::kCustom:
    case DrawTool::kSelect:
    case DrawTool::kNone:
    case DrawTool::kFreeDraw: return {AnnotationType::kPath, AnnotationSubtype::kInk};
    case DrawTool::kCurve:
    case DrawTool::kQuadraticCurve:
    case DrawTool::kPath: return {AnnotationType::kPath, AnnotationSubtype::kBezier};
    case DrawTool::kLine:
    case DrawTool::kMeasurement: return {AnnotationType::kPath, AnnotationSubtype::kLine};
    case DrawTool::kArrow:
    case DrawTool::kDoubleArrow: return {AnnotationType::kPath, AnnotationSubtype::kArrow};
    case DrawTool::kRectangle:
    case DrawTool::kFilledRectangle:
    case DrawTool::kRectangle3d:
    case DrawTool::kRoundedRectangle:
    case DrawTool::kImage: return {AnnotationType::kPath, AnnotationSubtype::kRectangle};
    case DrawTool::kEllipse:
    case DrawTool::kFilledEllipse:
    case DrawTool::kCircle: return {AnnotationType::kPath, AnnotationSubtype::kEllipse};
    case DrawTool::kPolygon:
    case DrawTool::kFilledPolygon:
    case DrawTool::kTriangle:
    case DrawTool::kDiamond:
    case DrawTool::kTrapezoid:
    case DrawTool::kParallelogram:
    case DrawTool::kStar:
    case DrawTool::kHeart:
    case DrawTool::kCloud: return {AnnotationType::kPath, AnnotationSubtype::kPolygon};
  }
  // Reached only by a value that no case names; it is treated like free drawing.
  return {AnnotationType::kPath, AnnotationSubtype::kInk};
}

PathAnnotationBuilder PathAnnotationBuilder::create(DrawStyle style) {
  return PathAnnotationBuilder{std::move(style), std::nullopt};
}

// Callable only on a temporary or a moved builder, because the contents are moved into the result
// and the old object must not be used afterwards.
PathAnnotationBuilder PathAnnotationBuilder::with_user(UserInfo info) && {
  user = std::move(info);
  return std::move(*this);
}

std::optional<ofd::Annotation> PathAnnotationBuilder::build(const PathData& shape) const {
  // Checked first because the fallback box below is computed from the points.
  if (shape.points.empty()) {
    fmt::print("PathData has no points, skipping\n");
    return std::nullopt;
  }
  ofd::Boundary box = shape.boundary;
  if (!box.is_valid()) {
    fmt::print("Warning: Path annotation boundary is not provided. Calculating from points.\n");
    box = box_with_margin(shape.points);
  }
  // The box must be final here, since its corner becomes the origin of the data: point (30, 50) in
  // a box at 10, 20 is written as 20 30.
  std::string data = shape_path_data_relative(shape, box.x, box.y);
  if (data.empty()) return std::nullopt;

  const AnnotationKind kind = annotation_kind_of_tool(shape.tool);
  ofd::Annotation annotation;
  annotation.id = new_annotation_id();
  annotation.annot_type = std::string(ofd::to_string(kind.type));
  annotation.subtype = std::string(ofd::to_string(kind.subtype));
  annotation.creator = user ? user->name : std::string("未知用户");
  annotation.last_mod_date = local_time_text();
  annotation.read_only = false;
  annotation.no_rotate = false;

  const std::string& stroke = shape.stroke_color.empty() ? style.stroke_color : shape.stroke_color;
  // A shape without a fill takes the style's, so the path stays unfilled only when both lack one.
  // For the stroke colour above, an empty string counts as missing.
  const std::optional<std::string>& fill = shape.fill_color ? shape.fill_color : style.fill_color;

  ofd::PathObject path;
  // Derived from the annotation's identifier, so that the two can be matched.
  path.id = annotation.id + "_path";
  // The path's own box starts at 0 0 because its data is already relative; the position on the
  // page is kept in the appearance's boundary.
  path.boundary = fmt::format("0 0 {} {}", ofd::format_f64(box.width), ofd::format_f64(box.height));
  path.abbreviated_data = std::move(data);
  path.fill = fill.has_value();
  path.stroke = true;
  if (fill) path.fill_color = ofd::ColorValue::create(*fill);
  path.stroke_color = ofd::ColorValue::create(stroke);
  path.line_width = usable_line_width(shape.stroke_width, style.stroke_width);
  path.line_cap = style.line_cap;
  path.line_join = style.line_join;
  path.miter_limit = style.miter_limit;
  path.dash_pattern = style.dash_pattern;

  ofd::Appearance appearance;
  appearance.set_boundary(box);
  appearance.path_object = std::move(path);
  annotation.appearance = std::move(appearance);
  return annotation;
}

}  // namespace app
