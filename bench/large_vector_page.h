// A one-page package whose page holds a large drawing of its own, the kind
// a CAD export or a map gives: many polylines, tens of megabytes of path
// data in the page's content part, nothing placed twice. Made here rather
// than stored, for the large-page benchmark and `make_large_page`.
#ifndef BENCH_LARGE_VECTOR_PAGE_H_
#define BENCH_LARGE_VECTOR_PAGE_H_

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/hostile_packages.h"

namespace bench {

struct LargeVectorPage {
  std::vector<std::uint8_t> bytes;
  std::size_t path_bytes = 0;  // path data in the page, in all
};

// `polylines` stroked polylines of `points` points each, spread over an A4
// page at two decimals (about 15 bytes a point: 50,000 of 40 points is
// 30 MB of path data).
inline LargeVectorPage large_vector_page(int polylines = 50000, int points = 40) {
  std::string layer = "<ofd:Layer ID=\"4\">";
  layer.reserve(static_cast<std::size_t>(polylines) * (points * 16 + 160));
  LargeVectorPage out;
  std::uint32_t x = 12345;
  auto next = [&x](int range) {
    x = x * 1103515245 + 12345;
    return static_cast<double>((x >> 8) % (range * 100)) / 100.0;
  };
  for (int i = 0; i < polylines; ++i) {
    std::string data = fmt::format("M {:.2f} {:.2f}", next(200), next(285));
    for (int p = 1; p < points; ++p) data += fmt::format(" L {:.2f} {:.2f}", next(200), next(285));
    out.path_bytes += data.size();
    layer += fmt::format("<ofd:PathObject ID=\"{}\" Boundary=\"4 4 200 285\" LineWidth=\"0.1\"><ofd:AbbreviatedData>",
                         i + 10);
    layer += data;
    layer += "</ofd:AbbreviatedData></ofd:PathObject>";
  }
  layer += "</ofd:Layer>";
  ofd::testing::ZipBuilder zip = hostile_skeleton(layer, "");
  out.bytes = zip.build();
  return out;
}

}  // namespace bench

#endif  // BENCH_LARGE_VECTOR_PAGE_H_
