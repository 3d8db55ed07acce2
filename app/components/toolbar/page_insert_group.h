// The content of the ribbon's home tab: the style toolbar, then one group
// with the (hidden) page navigation, add page, insert text, insert image,
// free drawing and delete page.
#ifndef APP_COMPONENTS_TOOLBAR_PAGE_INSERT_GROUP_H_
#define APP_COMPONENTS_TOOLBAR_PAGE_INSERT_GROUP_H_

#include "app/components/toolbar/ribbon_inputs.h"
#include "ui/node.h"

namespace app {

// The "toolbar-tab-content tab-home" element.
ui::Node page_insert_group(const RibbonInputs& in);

}  // namespace app

#endif  // APP_COMPONENTS_TOOLBAR_PAGE_INSERT_GROUP_H_
