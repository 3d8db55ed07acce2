// PageViewer: the scrollable, zoomed frame of the current page in the
// middle of the window. It stacks the page's SVG layer and, while the
// document has pages, the interaction layer of the current page.
#ifndef APP_COMPONENTS_PAGE_VIEW_PAGE_VIEWER_H_
#define APP_COMPONENTS_PAGE_VIEW_PAGE_VIEWER_H_

#include <optional>
#include <utility>

#include "app/state/app_state.h"
#include "ui/callback.h"
#include "ui/node.h"

namespace app {

struct PageViewerProps {
  std::optional<ui::Callback<>> on_first;  // not read
  std::optional<ui::Callback<>> on_second;  // not read
  bool operator==(const PageViewerProps&) const = default;
};

ui::Node PageViewer(const PageViewerProps& props);

// The current page's size in CSS pixels (mm * 96 / 25.4), or 800 x 600
// when the current page index has no rendered page.
std::pair<double, double> page_size_px(const DocState& doc);

}  // namespace app

#endif  // APP_COMPONENTS_PAGE_VIEW_PAGE_VIEWER_H_
