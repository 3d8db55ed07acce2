// The window's panels whose full behaviour comes later: the annotation
// panel and the dialog host. Each renders the element (and class) the layout and
// the stylesheet expect, so the window has its final shape now.
#ifndef APP_COMPONENTS_PLACEHOLDERS_H_
#define APP_COMPONENTS_PLACEHOLDERS_H_

#include "ui/node.h"

namespace app {

// The annotation column: "annotation-panel-container", with "hidden" while
// the panel is closed.
ui::Node AnnotationPanel();

// The dialog host: nothing while no dialog is open.
ui::Node CommonDialog();

}  // namespace app

#endif  // APP_COMPONENTS_PLACEHOLDERS_H_
