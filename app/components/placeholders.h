// The window's dialog host, whose full behaviour comes later: it renders
// nothing while no dialog is open.
#ifndef APP_COMPONENTS_PLACEHOLDERS_H_
#define APP_COMPONENTS_PLACEHOLDERS_H_

#include "ui/node.h"

namespace app {

// The dialog host: nothing while no dialog is open.
ui::Node CommonDialog();

}  // namespace app

#endif  // APP_COMPONENTS_PLACEHOLDERS_H_
