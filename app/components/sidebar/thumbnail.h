// Thumbnail: one item of the sidebar's list: the page's markup (scaled down
// by the stylesheet) or the "loading" placeholder (for a page that could
// not be drawn, one saying it cannot be shown), then the page's title line
// and its hidden page line. A click selects the page; the item of the
// current page is marked and scrolled into view when it becomes current.
// Only the pages near the visible part of the list get an item; the sidebar
// stands the others in with spacers (the web view spends seconds on the
// style and layout of 10,000 items, even empty ones).
//
// A component of its own so that, in a list of thousands, only the items
// whose props changed render again.
#ifndef APP_COMPONENTS_SIDEBAR_THUMBNAIL_H_
#define APP_COMPONENTS_SIDEBAR_THUMBNAIL_H_

#include <cstdint>
#include <optional>
#include <string>

#include "app/lang/language_pack.h"
#include "ui/callback.h"
#include "ui/node.h"

namespace app {

struct ThumbnailProps {
  std::uint64_t index = 0;  // 0-based page index
  std::uint64_t total = 0;  // page count shown in the texts
  bool selected = false;
  // The page's SVG markup; absent: the placeholder (not drawn yet). Both
  // take the same height.
  std::optional<std::string> markup;
  // Without markup: drawing the page failed, so the placeholder says the
  // page cannot be shown instead of "loading".
  bool unavailable = false;
  const LanguagePack* lang = nullptr;  // compared by identity
  ui::Callback<std::uint64_t> on_select;

  bool operator==(const ThumbnailProps&) const = default;
};

ui::Node Thumbnail(const ThumbnailProps& props);

}  // namespace app

#endif  // APP_COMPONENTS_SIDEBAR_THUMBNAIL_H_
