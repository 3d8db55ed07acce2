// The page indicator's text, one for the status bar and the ribbon's hidden
// page navigation.
#ifndef APP_COMPONENTS_PAGE_INDICATOR_H_
#define APP_COMPONENTS_PAGE_INDICATOR_H_

#include <fmt/format.h>

#include <cstdint>
#include <string>

namespace app {

// "{current + 1} / {count}"; "0 / 0" without pages (no document open), not
// a first page of none.
inline std::string page_indicator_text(std::uint64_t current_page, std::uint64_t total_pages) {
  return fmt::format("{} / {}", total_pages == 0 ? 0 : current_page + 1, total_pages);
}

}  // namespace app

#endif  // APP_COMPONENTS_PAGE_INDICATOR_H_
