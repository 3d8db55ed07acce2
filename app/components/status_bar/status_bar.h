// StatusBar: the strip along the bottom of the window. The notice of a
// failure (notice_actions.h) comes first, but for a failed load while no
// page is shown, which the welcome screen says. Previous and
// next page with the page indicator, the product's web link, zoom out, the zoom
// display, zoom in, zoom reset, and the button that makes `.ofd` files open
// with this program. Everything it shows comes from the application state;
// the labels are language keys.
#ifndef APP_COMPONENTS_STATUS_BAR_STATUS_BAR_H_
#define APP_COMPONENTS_STATUS_BAR_STATUS_BAR_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ofd/base/result.h"
#include "ui/node.h"

namespace app {

inline constexpr std::string_view kStatusBarSiteUrl = "https://tarvo-editor.example/";
inline constexpr std::string_view kStatusBarSiteText = "www.tarvo-editor.example";

// What the association button runs. Without this context the bar uses the
// platform's own registration (with the window icon); tests provide one.
struct AssociationRegistrar {
  std::function<ofd::Status()> run;
};

ui::Node StatusBar();

// "{}%" with the zoom as an unsigned 32-bit integer: the fraction dropped,
// below 0 giving 0, beyond the range its largest value (NaN gives 0).
std::string zoom_text(double zoom);

}  // namespace app

#endif  // APP_COMPONENTS_STATUS_BAR_STATUS_BAR_H_
