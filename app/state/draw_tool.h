// DrawTool: the drawing and annotation tool chosen in the ribbon or the
// context menu. The values keep their order (the ribbon and the context menu
// store and compare them) and each has a snake_case key, which is also the
// language-pack key of its name, and an icon shown before that name.
#ifndef APP_STATE_DRAW_TOOL_H_
#define APP_STATE_DRAW_TOOL_H_

#include <cstdint>
#include <optional>
#include <string_view>

namespace app {

enum class DrawTool : std::uint8_t {
  kWatermark,
  kHighlight,
  kStrikeout,
  kUnderline,
  kSquiggly,
  kRectHighlight,
  kLink,
  kStamp,
  kSignature,
  kText,
  kFreeText,
  kFileAttachment,
  kSound,
  kVideo,
  kFormField,
  kCustom,
  kSelect,
  kNone,  // a tool value of its own, not "no tool chosen"
  kFreeDraw,
  kCurve,
  kQuadraticCurve,
  kPath,
  kLine,
  kArrow,
  kDoubleArrow,
  kRectangle,
  kFilledRectangle,
  kRectangle3d,
  kRoundedRectangle,
  kEllipse,
  kFilledEllipse,
  kCircle,
  kPolygon,
  kFilledPolygon,
  kTriangle,
  kDiamond,
  kTrapezoid,
  kParallelogram,
  kStar,
  kHeart,
  kCloud,
  kCallout,
  kMeasurement,
  kImage,
};

inline constexpr int kDrawToolCount = 44;

// The tool's snake_case key ("rect_highlight", "free_draw", ...).
std::string_view draw_tool_key(DrawTool tool);
// The tool with this key; absent for any other text.
std::optional<DrawTool> draw_tool_from_key(std::string_view key);
// The tool's icon text ("🌊", "〰️" ...). Several tools share an icon; the
// key tells them apart.
std::string_view draw_tool_icon(DrawTool tool);

// The tool that stands for an annotation with these @Type and @Subtype
// texts (matched exactly, case included; "Uri" and "Goto" are taken for
// "URI" and "GoTo"). An unknown type counts as "Path" and an unknown subtype
// as "Rectangle". Never fails: a pair without a tool gives kRectangle and
// prints "无法将 DrawTool 转换为 AnnotationType 和 AnnotationSubtype" on
// standard error.
DrawTool annotation_to_draw_tool(std::string_view type, std::string_view subtype);

}  // namespace app

#endif  // APP_STATE_DRAW_TOOL_H_
