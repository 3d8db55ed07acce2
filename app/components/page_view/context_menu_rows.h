// The two lists of the page's right-click menu: the row of colour swatches
// and the rows of annotation tools, from fixed tables.
#ifndef APP_COMPONENTS_PAGE_VIEW_CONTEXT_MENU_ROWS_H_
#define APP_COMPONENTS_PAGE_VIEW_CONTEXT_MENU_ROWS_H_

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/state/draw_tool.h"
#include "ui/node.h"
#include "ui/signal.h"

namespace app {

struct SwatchColor {
  std::string_view value;  // "#RRGGBB"
  std::string_view name;
};

struct ContextMenuItem {
  std::string_view icon;
  std::string_view label;
  std::string_view color;  // "#RRGGBB", the item's default colour
  DrawTool tool;
  bool needs_text;  // the tool asks for a note or link first
};

inline constexpr std::array<SwatchColor, 9> kSwatchColors = {{
    {"#FFFF00", "黄色"},
    {"#FF0000", "红色"},
    {"#00FF00", "绿色"},
    {"#0000FF", "蓝色"},
    {"#FF00FF", "紫色"},
    {"#FF6600", "橙色"},
    {"#4EABCF", "天蓝"},
    {"#9CA3AF", "灰色"},
    {"#000000", "黑色"},
}};

inline constexpr std::array<ContextMenuItem, 9> kContextMenuItems = {{
    {"📝", "文本批注", "#4EABCF", DrawTool::kText, true},
    {"🟡", "高亮", "#FFFF00", DrawTool::kHighlight, false},
    {"📏", "下划线", "#FF0000", DrawTool::kUnderline, false},
    {"❌", "删除线", "#FF0000", DrawTool::kStrikeout, false},
    {"〰️", "波浪线", "#FF6600", DrawTool::kSquiggly, false},
    {"▭", "矩形", "#3B82F6", DrawTool::kRectangle, false},
    {"⬭", "椭圆", "#10B981", DrawTool::kEllipse, false},
    {"🔗", "链接", "#0066CC", DrawTool::kLink, true},
    {"💧", "水印", "#9CA3AF", DrawTool::kWatermark, true},
}};

// One button per swatch, in table order; the one whose value equals
// `selected` exactly carries the blue border, and a click selects its value.
std::vector<ui::Node> swatch_buttons(const std::string& selected,
                                     const ui::Signal<std::string>& selected_color);

// One "menu-item" row per item, in table order; a click calls `choose`.
std::vector<ui::Node> menu_item_rows(const std::function<void(const ContextMenuItem&)>& choose);

}  // namespace app

#endif  // APP_COMPONENTS_PAGE_VIEW_CONTEXT_MENU_ROWS_H_
