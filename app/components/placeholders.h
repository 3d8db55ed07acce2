// The window's panels whose full behaviour comes later: the ribbon, the
// thumbnail sidebar, the page viewer, the annotation panel, the status bar
// and the dialog host. Each renders the element (and class) the layout and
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

struct PageViewerProps {
  std::optional<ui::Callback<>> on_first;
  std::optional<ui::Callback<>> on_second;
  bool operator==(const PageViewerProps&) const = default;
};

// The page area: a "page-viewer" element. Its callbacks are not read.
ui::Node PageViewer(const PageViewerProps& props);

// The annotation column: "annotation-panel-container", with "hidden" while
// the panel is closed.
ui::Node AnnotationPanel();

// The status bar: a "status-bar-wrapper" element.
ui::Node StatusBar();

}  // namespace app

#endif  // APP_COMPONENTS_PLACEHOLDERS_H_
