/*
 * Copies the ribbon's style signals into a DrawStyle and wraps the same signals in the style
 * toolbar that edits them.
 */
#include "app/components/toolbar/style_signals.h"

#include "app/components/style/style_toolbar_group.h"

namespace app {

void copy_style_signals(const StyleSignals& signals, DrawStyle& style) {
  style.stroke_width = signals.stroke_width.get();
  style.font_family = signals.font_family.get();
  style.font_size = signals.font_size.get();
  style.opacity = signals.opacity.get();
  style.stroke_color = signals.stroke_color.get();
  style.fill_color = signals.fill_color.get();
  // No signal exists for the text colour; it reads the field set above, so it must come after it.
  style.text_color = style.stroke_color;
}

ui::Node style_toolbar(const StyleSignals& signals) {
  return ui::component(StyleToolbarGroup, signals);
}

}  // namespace app
