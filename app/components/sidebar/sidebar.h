// Sidebar: the thumbnail column at the left of the window. One thumbnail
// per rendered page (the page's own markup, scaled down by the stylesheet)
// with the current page marked; a click goes to that page. Below the list,
// a button adds a blank page at the end and one deletes the current page
// (disabled while only one page is left).
//
// With the sidebar switched off, or no page to show, only the empty hidden
// container is rendered. A page without markup yet shows a "loading"
// placeholder. Only the thumbnails near the visible part of the list (and
// the current page's) are items, holding their page's markup and texts, and
// the pages among them not drawn yet are drawn on the worker threads. Each
// run of pages between them stands as one empty spacer as long as their
// slots, so that what the web view holds and lays out follows what is shown,
// not the page count, and the list's scroll height stays right. The current
// page's thumbnail is scrolled into view when the page changes.
#ifndef APP_COMPONENTS_SIDEBAR_SIDEBAR_H_
#define APP_COMPONENTS_SIDEBAR_SIDEBAR_H_

#include "ui/node.h"

namespace app {

ui::Node Sidebar();

}  // namespace app

#endif  // APP_COMPONENTS_SIDEBAR_SIDEBAR_H_
