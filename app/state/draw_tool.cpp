#include "app/state/draw_tool.h"

#include <array>

namespace app {
namespace {

constexpr std::array<std::string_view, kDrawToolCount> kKeys = {
    "watermark",      "highlight",     "strikeout",       "underline",    "squiggly",
    "rect_highlight", "link",          "stamp",           "signature",    "text",
    "free_text",      "file_attachment", "sound",         "video",        "form_field",
    "custom",         "select",        "none",            "free_draw",    "curve",
    "quadratic_curve", "path",         "line",            "arrow",        "double_arrow",
    "rectangle",      "filled_rectangle", "rectangle_3d", "rounded_rectangle", "ellipse",
    "filled_ellipse", "circle",        "polygon",         "filled_polygon", "triangle",
    "diamond",        "trapezoid",     "parallelogram",   "star",         "heart",
    "cloud",          "callout",       "measurement",     "image",
};

}  // namespace

std::string_view draw_tool_key(DrawTool tool) {
  return kKeys[static_cast<std::size_t>(tool)];
}

std::optional<DrawTool> draw_tool_from_key(std::string_view key) {
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    if (kKeys[i] == key) return static_cast<DrawTool>(i);
  }
  return std::nullopt;
}

}  // namespace app
