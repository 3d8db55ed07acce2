// Toolbar: the ribbon across the top of the main window. A tab bar (open,
// save, print, undo, redo, delete selection and find on the left; the home,
// review, view and tools tabs in the middle; share on the right) above the
// content of the selected tab.
//
// The ribbon owns the selected tab and the six style signals of new
// objects (copied into the UI state's DrawStyle whenever they change), and
// on its first render it opens the file named by the program's first
// argument (AppProps).
#ifndef APP_COMPONENTS_TOOLBAR_TOOLBAR_H_
#define APP_COMPONENTS_TOOLBAR_TOOLBAR_H_

#include "ui/node.h"

namespace app {

ui::Node Toolbar();

}  // namespace app

#endif  // APP_COMPONENTS_TOOLBAR_TOOLBAR_H_
