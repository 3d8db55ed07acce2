// The filter a native file chooser offers for an <input type=file>, built
// from the input's `accept` text: extensions become glob patterns that match
// any letter case (".ofd" also finds "REPORT.OFD"), MIME types and
// "image/*"-style groups are kept as MIME types.
#ifndef UI_DESKTOP_FILE_ACCEPT_H_
#define UI_DESKTOP_FILE_ACCEPT_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui::desktop {

struct AcceptFilter {
  std::string name;                     // shown in the chooser, e.g. "*.ofd"
  std::vector<std::string> patterns;    // e.g. "*.[oO][fF][dD]"
  std::vector<std::string> mime_types;  // e.g. "image/png", "image/*"
};

// The filter for `accept`, or nullopt when it names nothing usable (empty,
// only separators, or only malformed entries): the chooser then shows every
// file, as a browser does.
std::optional<AcceptFilter> accept_filter(std::string_view accept);

// A glob matching "*" followed by `extension` (which starts with a dot) in
// any letter case; glob characters in it are matched literally.
std::string extension_glob(std::string_view extension);

}  // namespace ui::desktop

#endif  // UI_DESKTOP_FILE_ACCEPT_H_
