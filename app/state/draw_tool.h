// DrawTool: the drawing and annotation tool chosen in the ribbon or the
// context menu. The values keep their order (the ribbon and the context menu
// store and compare them) and each has a snake_case key for markup and logs.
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
  kNone,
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

}  // namespace app

#endif  // APP_STATE_DRAW_TOOL_H_
