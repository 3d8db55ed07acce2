// StyleToolbarGroup: the style controls of the ribbon, with which the user
// picks what new drawings, shapes and texts look like: stroke and fill
// colour, line width and, while the text tool is chosen, font and font size
// (plus an opacity slider that is in the page but never shown).
//
// The six signals belong to the ribbon, which fills them from the UI
// state's draw style and copies every change back; the group writes only
// these signals, never the UI state's style itself.
#ifndef APP_COMPONENTS_STYLE_STYLE_TOOLBAR_GROUP_H_
#define APP_COMPONENTS_STYLE_STYLE_TOOLBAR_GROUP_H_

#include <cstdint>
#include <optional>
#include <string>

#include "ui/node.h"
#include "ui/signal.h"

namespace app {

struct StyleToolbarGroupProps {
  ui::Signal<std::string> stroke_color;               // "#RRGGBB"
  ui::Signal<std::optional<std::string>> fill_color;  // absent: no fill
  ui::Signal<double> stroke_width;
  ui::Signal<std::string> font_family;
  ui::Signal<double> font_size;
  ui::Signal<double> opacity;  // 0 to 1
  bool operator==(const StyleToolbarGroupProps&) const = default;
};

ui::Node StyleToolbarGroup(const StyleToolbarGroupProps& props);

// The opacity as a whole percent: times 100, rounded half away from zero,
// held within int32; NaN gives 0.
std::int32_t opacity_percent(double opacity);

// The line-width label: one decimal place ("0.5", "1.0").
std::string line_width_label(const double& width);
// The font-size label: no decimal places ("12").
std::string font_size_label(const double& size);

}  // namespace app

#endif  // APP_COMPONENTS_STYLE_STYLE_TOOLBAR_GROUP_H_
