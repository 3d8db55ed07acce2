// The six style signals that the ribbon owns and hands to the style
// toolbar: the style given to new shapes, paths and texts. The ribbon fills
// them from the UI state's DrawStyle once and copies every change back.
#ifndef APP_COMPONENTS_TOOLBAR_STYLE_SIGNALS_H_
#define APP_COMPONENTS_TOOLBAR_STYLE_SIGNALS_H_

#include <optional>
#include <string>

#include "app/state/app_state.h"
#include "ui/node.h"
#include "ui/signal.h"

namespace app {

struct StyleSignals {
  ui::Signal<std::string> stroke_color;
  ui::Signal<std::optional<std::string>> fill_color;  // absent: no fill
  ui::Signal<double> stroke_width;
  ui::Signal<std::string> font_family;
  ui::Signal<double> font_size;
  ui::Signal<double> opacity;
  bool operator==(const StyleSignals&) const = default;
};

// Writes the signals' values into `style`; the text colour follows the
// stroke colour.
void copy_style_signals(const StyleSignals& signals, DrawStyle& style);

// The style toolbar over these signals, as the home and review tabs show it.
ui::Node style_toolbar(const StyleSignals& signals);

}  // namespace app

#endif  // APP_COMPONENTS_TOOLBAR_STYLE_SIGNALS_H_
