/*
 * Picks one line of Chinese guidance from the arguments alone, so a caller gets the right text by
 * asking again after each change. Tools built up click by click branch on the point count, and the
 * others have one fixed text or the shared default.
 */
#include "app/components/drawing/drawing_hint.h"

#include <fmt/core.h>

namespace app {

std::string drawing_hint(DrawTool tool, std::size_t points, bool is_drawing) {
  switch (tool) {
    case DrawTool::kFreeDraw: return "按住并拖动自由绘制";
    case DrawTool::kCurve: return points > 2 ? "移动鼠标调整曲线，释放完成" : "点击添加控制点（至少3个点）";
    case DrawTool::kQuadraticCurve:
      return points > 2 ? "移动鼠标调整曲线，释放完成" : "点击添加控制点（需要3个点）";
    case DrawTool::kPolygon:
    case DrawTool::kFilledPolygon:
      if (points == 0) return "点击添加多边形顶点";
      return fmt::format("已添加 {} 个顶点，双击或按 Enter 完成，右键取消", points);
    case DrawTool::kStar: return "点击中心点，拖动确定大小";
    case DrawTool::kCallout:
      switch (points) {
        case 0: return "点击确定标注框起点";
        case 1: return "移动鼠标确定标注框大小";
        case 2: return "移动鼠标确定标注点位置";
        default: return "双击完成标注";
      }
    case DrawTool::kMeasurement: return "点击起点，拖动到终点测量距离";
    // Tools without a case of their own, kNone included, end up here, the one place where
    // is_drawing changes the text.
    default: return is_drawing ? "拖动绘制形状，释放完成" : "点击并拖动绘制形状";
  }
}

}  // namespace app
