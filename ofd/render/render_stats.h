// RenderStats: the five counters every render backend keeps.
#ifndef OFD_RENDER_RENDER_STATS_H_
#define OFD_RENDER_RENDER_STATS_H_

#include <cstdint>

namespace ofd {

struct RenderStats {
  std::uint64_t page_count = 0;       // pages begun
  std::uint64_t text_count = 0;       // text runs drawn
  std::uint64_t path_count = 0;       // paths written or painted
  std::uint64_t image_count = 0;      // images drawn
  std::uint64_t draw_call_count = 0;  // drawing operations that reached the output

  bool operator==(const RenderStats&) const = default;
};

}  // namespace ofd

#endif  // OFD_RENDER_RENDER_STATS_H_
