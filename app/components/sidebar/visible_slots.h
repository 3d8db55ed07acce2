// Which thumbnails of the sidebar's list are near its visible part: the
// slots the list shows and one visible length before and after them, so that
// a thumbnail holds its picture before it scrolls in.
//
// Every slot of the list is as long as every other (a placeholder keeps the
// size of the picture it stands for), so where a slot lies follows from the
// list's scroll length divided by the number of slots; the list's padding is
// far smaller than the margin and is left out.
#ifndef APP_COMPONENTS_SIDEBAR_VISIBLE_SLOTS_H_
#define APP_COMPONENTS_SIDEBAR_VISIBLE_SLOTS_H_

#include <cstddef>
#include <vector>

#include "ui/event.h"

namespace app {

// One axis of a scrolled element, CSS px: scrollTop, clientHeight and
// scrollHeight, or their horizontal counterparts.
struct ScrollAxis {
  double offset = 0;
  double client = 0;
  double scroll = 0;

  bool operator==(const ScrollAxis&) const = default;
};

// Slots [first, end).
struct SlotRange {
  std::size_t first = 0;
  std::size_t end = 0;

  bool contains(std::size_t i) const { return i >= first && i < end; }
  bool operator==(const SlotRange&) const = default;
};

// The axis the element of a scroll event scrolls along: the vertical one
// unless only the horizontal one overflows (the narrow window's band of
// thumbnails).
ScrollAxis scrolled_axis(const ui::EventData& data);

// The slots among `count` equal ones that lie within the visible part of
// `axis` or within one visible length before or after it. Empty when nothing
// is visible (no client length), there are no slots or a length is not
// finite; every slot when the content fits without scrolling.
SlotRange slots_near_view(const ScrollAxis& axis, std::size_t count);

// The slots of `range`, those nearest its middle (where the view is) first;
// of two equally near, the earlier first.
std::vector<std::size_t> middle_first(const SlotRange& range);

}  // namespace app

#endif  // APP_COMPONENTS_SIDEBAR_VISIBLE_SLOTS_H_
