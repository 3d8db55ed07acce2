// The window's panels whose full behaviour comes later: the ribbon, the
// thumbnail sidebar, the annotation panel, the status bar and the dialog
// host. Each renders the element (and class) the layout and
// the stylesheet expect, so the window has its final shape now.
#ifndef APP_COMPONENTS_PLACEHOLDERS_H_
#define APP_COMPONENTS_PLACEHOLDERS_H_

#include <optional>

#include "ui/callback.h"
#include "ui/node.h"

namespace app {

// The ribbon: a "top-toolbar" element.
ui::Node Toolbar();

// The thumbnail column: "sidebar-container", with "hidden" while the
// sidebar is switched off or no page is loaded.
ui::Node Sidebar();

// The annotation column: "annotation-panel-container", with "hidden" while
// the panel is closed.
ui::Node AnnotationPanel();

// The status bar: a "status-bar-wrapper" element.
ui::Node StatusBar();

// The dialog host: nothing while no dialog is open.
ui::Node CommonDialog();

}  // namespace app

#endif  // APP_COMPONENTS_PLACEHOLDERS_H_
