// The contents of the ribbon's review, view and tools tabs.
#ifndef APP_COMPONENTS_TOOLBAR_RIBBON_TABS_H_
#define APP_COMPONENTS_TOOLBAR_RIBBON_TABS_H_

#include "app/components/toolbar/ribbon_inputs.h"
#include "ui/node.h"

namespace app {

// "toolbar-tab-content tab-review": the style toolbar, then the annotation,
// shape and other tool groups.
ui::Node review_tab(const RibbonInputs& in);

// "toolbar-tab-content tab-view": the (hidden) zoom group, the layout group
// and the view-mode group.
ui::Node view_tab(const RibbonInputs& in);

// "toolbar-tab-content tab-tools": theme, export and language.
ui::Node tools_tab(const RibbonInputs& in);

}  // namespace app

#endif  // APP_COMPONENTS_TOOLBAR_RIBBON_TABS_H_
