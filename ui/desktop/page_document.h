// The one page the desktop window shows: an empty document with a mount
// element and a content security policy that lets nothing run or load but
// the bridge (which WebKit injects as a user script) and inline data.
#ifndef UI_DESKTOP_PAGE_DOCUMENT_H_
#define UI_DESKTOP_PAGE_DOCUMENT_H_

#include <string>
#include <string_view>

namespace ui::desktop {

// The address the page is loaded under. It names the document so the
// navigation policy can recognise it; the only request it answers is the
// bridge's upload of a chosen file's bytes (see internal/file_upload.h).
inline constexpr std::string_view kPageUri = "app://index/";

// The id of the element the component tree is mounted under (node 0).
inline constexpr std::string_view kMountId = "ui-mount";

// The policy: no script of the page itself (inline, attribute handlers,
// javascript: URLs, eval), no fetch of anything but the bridge's file
// uploads; inline styles, and images and fonts given as data: URLs, because
// page SVGs embed theirs.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'none'; script-src 'none'; style-src 'unsafe-inline'; "
    "img-src data:; font-src data:; connect-src app://index/file/; form-action 'none'; "
    "base-uri 'none'";

// The HTML text of the page, with the policy in a meta element that comes
// before any other content.
std::string page_html();

}  // namespace ui::desktop

#endif  // UI_DESKTOP_PAGE_DOCUMENT_H_
