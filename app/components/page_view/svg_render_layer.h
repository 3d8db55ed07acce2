// SvgRenderLayer: the layer of the page view that shows the current page's
// SVG (or, for a page that could not be drawn, a note saying so), renders
// the current page again whenever the document-modified stamp changes, and
// shows the welcome screen while no document is open.
#ifndef APP_COMPONENTS_PAGE_VIEW_SVG_RENDER_LAYER_H_
#define APP_COMPONENTS_PAGE_VIEW_SVG_RENDER_LAYER_H_

#include <cstdint>
#include <memory>
#include <string>

#include "app/state/app_state.h"
#include "ui/node.h"

namespace app {

ui::Node SvgRenderLayer();

// Renders page `index` of the open document again and puts it in place of
// the rendered page at that index. Prints "render page: {}"; a missing
// editor or a failed render prints "Failed to rerender page: {}" on standard
// error and keeps the old page (a page not drawn before is marked failed
// under the current stamp); a page index no longer in the list drops the
// new render. A page marked failed under the current stamp is not tried.
void rerender_current_page(const AppState& state, std::uint64_t index);

// Loads the chosen file's bytes as the open document, in a task; a failure
// leaves everything as it was.
void load_selected_file(const AppState& state, std::string bytes);

}  // namespace app

#endif  // APP_COMPONENTS_PAGE_VIEW_SVG_RENDER_LAYER_H_
