#include "app/components/toolbar/style_signals.h"

namespace app {

void copy_style_signals(const StyleSignals& signals, DrawStyle& style) {
  style.stroke_width = signals.stroke_width.get();
  style.font_family = signals.font_family.get();
  style.font_size = signals.font_size.get();
  style.opacity = signals.opacity.get();
  style.stroke_color = signals.stroke_color.get();
  style.fill_color = signals.fill_color.get();
  style.text_color = style.stroke_color;
}

ui::Node style_toolbar(const StyleSignals&) {
  // The style toolbar component is not part of this tree yet.
  return ui::none();
}

}  // namespace app
