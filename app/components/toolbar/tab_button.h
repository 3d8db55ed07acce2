// TabButton: one tab of the ribbon's tab bar.
#ifndef APP_COMPONENTS_TOOLBAR_TAB_BUTTON_H_
#define APP_COMPONENTS_TOOLBAR_TAB_BUTTON_H_

#include "ui/callback.h"
#include "ui/event.h"
#include "ui/node.h"

namespace app {

struct TabButtonProps {
  bool active = false;
  ui::Callback<const ui::Event&> onclick;
  ui::Node children;  // the caption
  // Equal when the flags and handlers are equal and both hold the very same
  // caption node.
  bool operator==(const TabButtonProps& other) const;
};

// A button "toolbar-tab {theme} tab-active|tab-inactive" holding the
// caption, followed by an empty "tab-indicator" div while active. Reads the
// theme of the UI state.
ui::Node TabButton(const TabButtonProps& props);

}  // namespace app

#endif  // APP_COMPONENTS_TOOLBAR_TAB_BUTTON_H_
