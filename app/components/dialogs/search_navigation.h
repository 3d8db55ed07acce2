// Stepping through search hits: both directions wrap around, so the first
// hit follows the last and the last precedes the first.
#ifndef APP_COMPONENTS_DIALOGS_SEARCH_NAVIGATION_H_
#define APP_COMPONENTS_DIALOGS_SEARCH_NAVIGATION_H_

#include <cstddef>

namespace app {

// The index after `current` among `count` hits (count > 0).
inline std::size_t next_result_index(std::size_t current, std::size_t count) { return (current + 1) % count; }

// The index before `current` among `count` hits (count > 0): the last one
// before the first, and the last one too for an index past the end.
inline std::size_t previous_result_index(std::size_t current, std::size_t count) {
  return current == 0 || current > count ? count - 1 : current - 1;
}

}  // namespace app

#endif  // APP_COMPONENTS_DIALOGS_SEARCH_NAVIGATION_H_
