// UnitIdCount: what handing out new identifiers has learned of the ones a
// document uses (unit_ids.h), kept with the document between edits.
#ifndef OFD_DOCUMENT_UNIT_ID_COUNT_H_
#define OFD_DOCUMENT_UNIT_ID_COUNT_H_

#include <cstdint>
#include <optional>
#include <vector>

namespace ofd {

struct UnitIdCount {
  // Whether CommonData's MaxUnitID has been raised to every identifier the
  // document uses, so that new ones count on from it.
  bool counted = false;
  // The largest identifier in use (or MaxUnitID, if larger) when they were
  // counted: every one above it was handed out since.
  std::uint32_t largest_counted = 0;
  // Once the last 32-bit identifier has been handed out: the identifiers in
  // use at that moment, sorted, and where the search for a free one below
  // them goes on (each found is handed out, so the next search starts
  // under it).
  std::vector<std::uint32_t> in_use;
  std::optional<std::uint32_t> search_below;
};

}  // namespace ofd

#endif  // OFD_DOCUMENT_UNIT_ID_COUNT_H_
