#include "app/components/style/style_lists.h"

namespace app {

const std::vector<ColorEntry>& stroke_palette() {
  static const std::vector<ColorEntry> kPalette = {
      {"#EF4444", "红色"}, {"#F97316", "橙色"}, {"#F59E0B", "黄色"}, {"#10B981", "绿色"},
      {"#3B82F6", "蓝色"}, {"#8B5CF6", "紫色"}, {"#EC4899", "粉色"}, {"#6B7280", "灰色"},
      {"#000000", "黑色"}, {"#FFFFFF", "白色"},
  };
  return kPalette;
}

const std::vector<ColorEntry>& fill_palette() {
  static const std::vector<ColorEntry> kPalette = {
      {std::string(kTransparent), "无填充"}, {"#FEE2E2", "浅红"}, {"#FEF3C7", "浅黄"},
      {"#D1FAE5", "浅绿"}, {"#DBEAFE", "浅蓝"}, {"#E9D5FF", "浅紫"}, {"#FCE7F3", "浅粉"},
      {"#F3F4F6", "浅灰"},
  };
  return kPalette;
}

const std::vector<double>& line_width_options() {
  static const std::vector<double> kWidths = {0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0};
  return kWidths;
}

const std::vector<double>& font_size_options() {
  static const std::vector<double> kSizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72};
  return kSizes;
}

const std::vector<FontOption>& font_options() {
  static const std::vector<FontOption> kFonts = {
      {"Microsoft YaHei", "微软雅黑"}, {"SimSun", "宋体"}, {"SimHei", "黑体"},
      {"KaiTi", "楷体"},               {"FangSong", "仿宋"}, {"Arial", "Arial"},
      {"Times New Roman", "Times New Roman"}, {"Consolas", "Consolas"},
  };
  return kFonts;
}

}  // namespace app
