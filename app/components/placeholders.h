// The window's panel whose full behaviour comes later: the dialog host. It
// renders what the layout and the stylesheet expect, so the window has its
// final shape now.
#ifndef APP_COMPONENTS_PLACEHOLDERS_H_
#define APP_COMPONENTS_PLACEHOLDERS_H_

#include "ui/node.h"

namespace app {

// The dialog host: nothing while no dialog is open.
ui::Node CommonDialog();

}  // namespace app

#endif  // APP_COMPONENTS_PLACEHOLDERS_H_
