/*
 * Answers questions about tools from two constant tables. A tool's value is its row number in
 * kTools, so key and icon are read by direct index, and the way back from a key scans the rows and
 * casts the row number to a tool. Annotation texts are first parsed to enum values and then looked
 * up as a pair in kMappings. Nothing here changes at run time, so the calls need no order.
 */
#include "app/state/draw_tool.h"

#include <array>
#include <cstdio>

#include "ofd/model/annotation_type.h"

namespace app {
namespace {

// Both views point at string literals, so the texts handed out by the functions below stay valid
// for the whole run.
struct ToolFacts {
  std::string_view key;
  std::string_view icon;
};

// Indexed by DrawTool; keep in sync with the enum.
constexpr std::array<ToolFacts, kDrawToolCount> kTools = {{
    {"watermark", "\U0001F30A"},
    {"highlight", "\u2728"},
    {"strikeout", "\u274C"},
    {"underline", "\U0001F4CF"},
    {"squiggly", "\u3030\uFE0F"},
    {"rect_highlight", "\u25AD"},
    {"link", "\U0001F517"},
    {"stamp", "\U0001F4DC"},
    {"signature", "\U0001F58A\uFE0F"},
    {"text", "\U0001F4DD"},
    {"free_text", "\U0001F4AC"},
    {"file_attachment", "\U0001F4CE"},
    {"sound", "\U0001F50A"},
    {"video", "\U0001F3AC"},
    {"form_field", "\U0001F4CB"},
    {"custom", "\U0001F527"},
    {"select", "\U0001F5B1\uFE0F"},
    {"none", "\u274C"},
    {"free_draw", "\u270F\uFE0F"},
    {"curve", "\U0001F4C8"},
    {"quadratic_curve", "\U0001F4C9"},
    {"path", "\U0001F4D0"},
    {"line", "\U0001F4CF"},
    {"arrow", "\u27A1\uFE0F"},
    {"double_arrow", "\u2B0C"},
    {"rectangle", "\u25AD"},
    {"filled_rectangle", "\u25FC"},
    {"rectangle_3d", "\U0001F9CA"},
    {"rounded_rectangle", "\u25A2"},
    {"ellipse", "\u2B2D"},
    {"filled_ellipse", "\u26AB"},
    {"circle", "\u26AA"},
    {"polygon", "\U0001F537"},
    {"filled_polygon", "\U0001F536"},
    {"triangle", "\U0001F4D0"},
    {"diamond", "\U0001F48E"},
    {"trapezoid", "\U0001F4CF"},
    {"parallelogram", "\u25B1"},
    {"star", "\u2B50"},
    {"heart", "\u2764\uFE0F"},
    {"cloud", "\u2601\uFE0F"},
    {"callout", "\U0001F4AC"},
    {"measurement", "\U0001F4CF"},
    {"image", "\U0001F5BC\uFE0F"},
}};
// kTools takes its length from kDrawToolCount, so this ties that count to the last enumerator:
// kImage is 43, and 43 + 1 = 44. It compares lengths and not row order, and a tool added after
// kImage has to be named here in its place.
static_assert(kTools.size() == static_cast<std::size_t>(DrawTool::kImage) + 1,
              "keep kTools in sync with DrawTool");

using Type = ofd::AnnotationType;
using Sub = ofd::AnnotationSubtype;

// Several pairs may share a tool, as both link subtypes do, so a tool does not lead back to a
// single pair.
struct Mapping {
  Type type;
  Sub subtype;
  DrawTool tool;
};

// The annotation kinds that have a tool of their own.
constexpr Mapping kMappings[] = {
    {Type::kLink, Sub::kUri, DrawTool::kLink},
    {Type::kLink, Sub::kGoTo, DrawTool::kLink},
    {Type::kPath, Sub::kLine, DrawTool::kLine},
    {Type::kPath, Sub::kRectangle, DrawTool::kRectangle},
    {Type::kPath, Sub::kEllipse, DrawTool::kEllipse},
    {Type::kPath, Sub::kPolygon, DrawTool::kPolygon},
    {Type::kPath, Sub::kBezier, DrawTool::kCurve},
    {Type::kPath, Sub::kInk, DrawTool::kFreeDraw},
    {Type::kPath, Sub::kArrow, DrawTool::kArrow},
    {Type::kHighlight, Sub::kHighlight, DrawTool::kHighlight},
    {Type::kHighlight, Sub::kUnderline, DrawTool::kUnderline},
    {Type::kHighlight, Sub::kStrikeout, DrawTool::kStrikeout},
    {Type::kHighlight, Sub::kSquiggly, DrawTool::kSquiggly},
    {Type::kStamp, Sub::kImage, DrawTool::kStamp},
    {Type::kStamp, Sub::kText, DrawTool::kStamp},
    {Type::kStamp, Sub::kComposite, DrawTool::kStamp},
    {Type::kStamp, Sub::kSignatureInFile, DrawTool::kSignature},
    {Type::kStamp, Sub::kSignatureOutside, DrawTool::kSignature},
    {Type::kWatermark, Sub::kText, DrawTool::kWatermark},
    {Type::kWatermark, Sub::kImage, DrawTool::kStamp},
    {Type::kText, Sub::kComment, DrawTool::kText},
    {Type::kText, Sub::kTextBox, DrawTool::kFormField},
    {Type::kText, Sub::kCallout, DrawTool::kCallout},
    {Type::kText, Sub::kFreeText, DrawTool::kFreeText},
};

}  // namespace

// The index is not range-checked: the tool must be one of the enumerators, 0 to 43.
std::string_view draw_tool_key(DrawTool tool) { return kTools[static_cast<std::size_t>(tool)].key; }

std::string_view draw_tool_icon(DrawTool tool) {
  return kTools[static_cast<std::size_t>(tool)].icon;
}

// Relies on row i describing the tool with value i: "select" is found in row 16 and gives kSelect.
// Keys must stay unique, since the first match wins.
std::optional<DrawTool> draw_tool_from_key(std::string_view key) {
  for (std::size_t i = 0; i < kTools.size(); ++i) {
    if (kTools[i].key == key) return static_cast<DrawTool>(i);
  }
  return std::nullopt;
}

DrawTool annotation_to_draw_tool(std::string_view type, std::string_view subtype) {
  // Each text gets its fallback before the scan, so an unknown one can still find a row: an
  // unknown type with "Ink" is looked up as kPath and kInk and gives kFreeDraw.
  Type t = ofd::annotation_type_from_str(type).value_or(Type::kPath);
  Sub s = ofd::annotation_subtype_from_str(subtype).value_or(Sub::kRectangle);
  for (const Mapping& m : kMappings) {
    if (m.type == t && m.subtype == s) return m.tool;
  }
  // Reached when no row matches, for example kStamp with an unknown subtype, which became
  // kRectangle. The message is the only sign of this, because a path rectangle returns the same
  // tool silently.
  std::fputs("无法将 DrawTool 转换为 AnnotationType 和 AnnotationSubtype\n", stderr);
  return DrawTool::kRectangle;
}

}  // namespace app
