// The window's panels whose full behaviour comes later: the page viewer
// and the dialog host. Each renders the element (and class) the layout and
// the stylesheet expect, so the window has its final shape now.
#ifndef APP_COMPONENTS_PLACEHOLDERS_H_
#define APP_COMPONENTS_PLACEHOLDERS_H_

#include <optional>

#include "ui/callback.h"
#include "ui/node.h"

namespace app {

struct PageViewerProps {
  std::optional<ui::Callback<>> on_first;
  std::optional<ui::Callback<>> on_second;
  bool operator==(const PageViewerProps&) const = default;
};

// The page area: a "page-viewer" element. Its callbacks are not read.
ui::Node PageViewer(const PageViewerProps& props);

// The dialog host: nothing while no dialog is open.
ui::Node CommonDialog();

}  // namespace app

#endif  // APP_COMPONENTS_PLACEHOLDERS_H_
