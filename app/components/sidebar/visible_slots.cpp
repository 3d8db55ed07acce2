/*
 * Turns the measurements of a scroll event into slot numbers in order of nearness. One function
 * picks the axis, the next maps its pixels to a slot range, and the last orders that range from
 * the middle outwards; none keeps state.
 */
#include "app/components/sidebar/visible_slots.h"

#include <algorithm>
#include <cmath>

namespace app {
ScrollAxis scrolled_axis(const ui::EventData& d) {
  const bool vertical = d.scroll_height > d.client_height;
  const bool horizontal = d.scroll_width > d.client_width;
  if (horizontal && !vertical) return {d.scroll_left, d.client_width, d.scroll_width};
  return {d.scroll_top, d.client_height, d.scroll_height};
}

SlotRange slots_near_view(const ScrollAxis& axis, std::size_t count) {
  const double client = axis.client;
  const double scroll = axis.scroll;
  // NaN fails every comparison, so unchecked it would reach the casts below, where turning it into
  // an integer is undefined.
  if (count == 0 || !std::isfinite(client) || !std::isfinite(scroll) ||
      !std::isfinite(axis.offset) || client <= 0) {
    return {};
  }
  // Past this line scroll - client is positive, as std::clamp needs.
  if (scroll <= client) return {0, count};
  // The browser keeps the offset within [0, scroll - client]; a stale or
  // odd report is held to that too.
  const double offset = std::clamp(axis.offset, 0.0, scroll - client);
  const double slot = scroll / static_cast<double>(count);
  // With 200 px slots, offset 10000 and client 800: 9200 / 200 = 46 and 11600 / 200 = 58, so [46,
  // 58).
  const double from = (offset - client) / slot;
  const double to = (offset + 2 * client) / slot;
  const auto n = static_cast<double>(count);
  SlotRange range;
  range.first = from <= 0 ? 0 : static_cast<std::size_t>(std::min(std::floor(from), n));
  range.end = static_cast<std::size_t>(std::clamp(std::ceil(to), 0.0, n));
  return range;
}

std::vector<std::size_t> middle_first(const SlotRange& range) {
  std::vector<std::size_t> out;
  for (std::size_t i = range.first; i < range.end; ++i) out.push_back(i);
  // Twice the distance to the middle, which may fall between two slots.
  auto distance = [c = range.first + range.end - 1](std::size_t i) {
    // The two branches keep the unsigned difference from wrapping. For [10, 14) c is 23: slots 11
    // and 12 give 1, 10 and 13 give 3, and the stable sort leaves such pairs ascending.
    return 2 * i > c ? 2 * i - c : c - 2 * i;
  };
  std::stable_sort(out.begin(), out.end(),
                   [&](std::size_t a, std::size_t b) { return distance(a) < distance(b); });
  return out;
}

}  // namespace app
