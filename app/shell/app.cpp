/*
 * Builds the window as one node tree and hands the finished layout to AppProvider as its children.
 * The components in that layout find the shared state signals through the context AppProvider
 * provides, so a component added outside the layout would have no AppState above it. App itself
 * runs above the provider and cannot read that state either.
 */
#include "app/shell/app.h"

#include <fmt/format.h>

#include "app/components/annotation_panel/annotation_panel.h"
#include "app/components/dialogs/common_dialog.h"
#include "app/components/page_view/page_viewer.h"
#include "app/components/sidebar/sidebar.h"
#include "app/components/status_bar/status_bar.h"
#include "app/components/toolbar/toolbar.h"
#include "app/state/app_provider.h"
#include "ui/hooks.h"

namespace app {

// A const at namespace scope has internal linkage by default, so the definition has to be declared
// extern as well for this to link.
extern const std::string_view kAppStylesheet;

std::string_view app_stylesheet() { return kAppStylesheet; }

ui::Node App() {
  // Nothing writes the theme name: the palette follows the system's colour
  // scheme through the stylesheet's media queries.
  auto theme_name = ui::use_signal(std::string("Light"));
  std::string root_class = fmt::format("app-container {}", theme_name.get());

  ui::Node layout =
      ui::h("div")
          .cls(std::move(root_class))
          .child(ui::h("style").text(std::string(app_stylesheet())))
          .child(ui::component(Toolbar))
          .child(ui::h("div")
                     .cls("main-content")
                     .child(ui::component(Sidebar))
                     .child(ui::component(PageViewer, PageViewerProps{}))
                     .child(ui::component(AnnotationPanel)))
          .child(ui::h("div").cls("status-bar-wrapper").child(ui::component(StatusBar)))
          .child(ui::component(CommonDialog));
  return ui::component(AppProvider, AppProviderProps{std::move(layout)});
}

}  // namespace app
