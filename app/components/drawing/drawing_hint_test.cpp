/*
 * Runs one table of tool, point count and drawing flag through drawing_hint and compares the exact
 * texts. The rows sit around the counts where a text changes: 2 and 3 points for the curve, 0 to 3
 * for the callout. A new case in the switch needs a row here.
 */
#include "app/components/drawing/drawing_hint.h"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

TEST(DrawingHintTest, FollowsToolAndPointCount) {
  struct Case {
    DrawTool tool;
    std::size_t points;
    bool drawing;
    const char* hint;
  };
  const std::vector<Case> cases = {
      {DrawTool::kFreeDraw, 5, true, "按住并拖动自由绘制"},
      {DrawTool::kCurve, 2, true, "点击添加控制点（至少3个点）"},
      {DrawTool::kCurve, 3, true, "移动鼠标调整曲线，释放完成"},
      {DrawTool::kQuadraticCurve, 0, false, "点击添加控制点（需要3个点）"},
      {DrawTool::kQuadraticCurve, 3, true, "移动鼠标调整曲线，释放完成"},
      {DrawTool::kPolygon, 0, false, "点击添加多边形顶点"},
      {DrawTool::kFilledPolygon, 2, true, "已添加 2 个顶点，双击或按 Enter 完成，右键取消"},
      {DrawTool::kStar, 2, true, "点击中心点，拖动确定大小"},
      {DrawTool::kCallout, 0, false, "点击确定标注框起点"},
      {DrawTool::kCallout, 1, true, "移动鼠标确定标注框大小"},
      {DrawTool::kCallout, 2, true, "移动鼠标确定标注点位置"},
      {DrawTool::kCallout, 3, true, "双击完成标注"},
      {DrawTool::kMeasurement, 2, true, "点击起点，拖动到终点测量距离"},
      {DrawTool::kRectangle, 2, true, "拖动绘制形状，释放完成"},
      {DrawTool::kRectangle, 0, false, "点击并拖动绘制形状"},
      {DrawTool::kNone, 0, false, "点击并拖动绘制形状"},
  };
  for (const Case& c : cases) {
    // All rows share this one check, so the message adds the tool's key and the point count to
    // tell which row failed.
    EXPECT_EQ(drawing_hint(c.tool, c.points, c.drawing), c.hint) << draw_tool_key(c.tool) << " " << c.points;
  }
}

}  // namespace
}  // namespace app
