/*
 * Builds each list as a static inside its function, on the first call, and hands out a const
 * reference that stays valid for later calls. Pickers receive copies through their props. Names
 * and font labels are looked up in the language pack when shown, so the lists need no rebuilding
 * after a language change.
 */
#include "app/components/style/style_lists.h"

namespace app {

const std::vector<ColorEntry>& stroke_palette() {
  static const std::vector<ColorEntry> kPalette = {
      {"#EF4444", "red"},   {"#F97316", "orange"}, {"#F59E0B", "yellow"}, {"#10B981", "green"},
      {"#3B82F6", "blue"},  {"#8B5CF6", "purple"}, {"#EC4899", "pink"},   {"#6B7280", "gray"},
      {"#000000", "black"}, {"#FFFFFF", "white"},
  };
  return kPalette;
}

const std::vector<ColorEntry>& fill_palette() {
  // The first value must stay equal to `kTransparent`, because the toolbar compares the chosen
  // text with that constant to mean no fill.
  static const std::vector<ColorEntry> kPalette = {
      {std::string(kTransparent), "no_fill"}, {"#FEE2E2", "light_red"},
      {"#FEF3C7", "light_yellow"},            {"#D1FAE5", "light_green"},
      {"#DBEAFE", "light_blue"},              {"#E9D5FF", "light_purple"},
      {"#FCE7F3", "light_pink"},              {"#F3F4F6", "light_gray"},
  };
  return kPalette;
}

const std::vector<double>& line_width_options() {
  // Each width is a whole number or a half, which a double holds exactly, so equality finds the
  // current one.
  static const std::vector<double> kWidths = {0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0};
  return kWidths;
}

const std::vector<double>& font_size_options() {
  static const std::vector<double> kSizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72};
  return kSizes;
}

const std::vector<FontOption>& font_options() {
  // The first entry is also the toolbar's fallback for a family not listed here.
  static const std::vector<FontOption> kFonts = {
      {"Microsoft YaHei", "font_yahei"}, {"SimSun", "font_simsun"}, {"SimHei", "font_simhei"},
      {"KaiTi", "font_kaiti"},           {"FangSong", "font_fangsong"}, {"Arial", "Arial"},
      {"Times New Roman", "Times New Roman"}, {"Consolas", "Consolas"},
  };
  return kFonts;
}

}  // namespace app
