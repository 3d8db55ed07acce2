// The six style signals that the ribbon owns and hands to the style
// toolbar: the style given to new shapes, paths and texts. The ribbon fills
// them from the UI state's DrawStyle once and copies every change back.
#ifndef APP_COMPONENTS_TOOLBAR_STYLE_SIGNALS_H_
#define APP_COMPONENTS_TOOLBAR_STYLE_SIGNALS_H_

#include "app/components/style/style_toolbar_group.h"
#include "app/state/app_state.h"
#include "ui/node.h"

namespace app {

// The ribbon's style signals are exactly what the style toolbar edits.
using StyleSignals = StyleToolbarGroupProps;

// Writes the signals' values into `style`; the text colour follows the
// stroke colour.
void copy_style_signals(const StyleSignals& signals, DrawStyle& style);

// The style toolbar over these signals, as the home and review tabs show it.
ui::Node style_toolbar(const StyleSignals& signals);

}  // namespace app

#endif  // APP_COMPONENTS_TOOLBAR_STYLE_SIGNALS_H_
