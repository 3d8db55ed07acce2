/*
 * Renders an empty node where the layout expects the dialog host.
 */
#include "app/components/placeholders.h"

#include "app/state/app_state.h"
#include "ui/hooks.h"

namespace app {

ui::Node CommonDialog() { return ui::none(); }

}  // namespace app
