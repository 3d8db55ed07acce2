// make_large_page OUT.ofd [POLYLINES [POINTS]]
//
// Writes OUT.ofd: one page of POLYLINES stroked polylines of POINTS points
// each (50,000 of 40 by default: 30 MB of path data in the page's own
// content part; bench/large_vector_page.h), to time and measure drawing a
// large page as one process (ofd_render, /usr/bin/time -v, farm-bench).
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string_view>

#include "bench/large_vector_page.h"

namespace {

bool read_count(std::string_view text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out > 0;
}

}  // namespace

int main(int argc, char** argv) {
  int polylines = 50000;
  int points = 40;
  if (argc < 2 || argc > 4 || (argc > 2 && !read_count(argv[2], polylines)) ||
      (argc > 3 && !read_count(argv[3], points))) {
    std::fputs("usage: make_large_page OUT.ofd [POLYLINES [POINTS]]\n", stderr);
    return 1;
  }
  const bench::LargeVectorPage page = bench::large_vector_page(polylines, points);
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(page.bytes.data()), static_cast<std::streamsize>(page.bytes.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "make_large_page: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("make_large_page: %zu bytes of path data, %zu bytes of package\n", page.path_bytes, page.bytes.size());
  return 0;
}
