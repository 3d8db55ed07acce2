// ofd_render: the harness over the library for timing and corpus checks.
// Opens each file given, renders every page to SVG (and to PNG with
// --raster) with one renderer per page as the application does, and prints
// per file: pages, open time, render time, bytes of SVG; a last line
// "ofd_render total" sums them over all files and gives the time per page.
//
//   ofd_render [--raster] [--scale S] [--repeat N] [--floor] [--out DIR] [--save DIR] FILE...
//
// --repeat N opens and renders each file N times and keeps the best time of
// each step (a machine shared with other work slows single runs at random);
// --floor also times inflating every entry and parsing every XML part of
// each file (the floor under opening) in the same process, best of N too;
// --scale S renders PNGs at S pixels per millimetre (default 1, the
// application's setting) so that pages can be looked at closely;
// --out DIR writes DIR/<file stem>/page_<n>.svg (and .png); --save DIR
// saves a copy of each opened document as DIR/<file name>. The exit status
// is 1 when any file fails to open, render or save.
#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/floor.h"
#include "bench/sample_files.h"
#include "ofd/document/open_package.h"
#include "ofd/document/save_package.h"
#include "ofd/render/backends/backend_factory.h"
#include "ofd/render/render_backend.h"
#include "ofd/render/renderer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
  bool raster = false;
  bool floor = false;
  int repeat = 1;
  double scale = 1.0;
  std::optional<fs::path> out;
  std::optional<fs::path> save;
  std::vector<fs::path> files;
};

// A span of time on the wall clock and in processor time of the process:
// on a machine shared with other work the processor time is the nearer to
// what a quiet machine would take (the harness runs on one thread).
struct Elapsed {
  double wall = 0;
  double cpu = 0;
  Elapsed& operator+=(const Elapsed& o) {
    wall += o.wall;
    cpu += o.cpu;
    return *this;
  }
};

double cpu_ms() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

class Stopwatch {
 public:
  Stopwatch() : wall_(Clock::now()), cpu_(cpu_ms()) {}
  Elapsed elapsed() const {
    return {std::chrono::duration<double, std::milli>(Clock::now() - wall_).count(), cpu_ms() - cpu_};
  }

 private:
  Clock::time_point wall_;
  double cpu_;
};

std::optional<Options> parse_args(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--raster") {
      o.raster = true;
    } else if (arg == "--scale" && i + 1 < argc) {
      o.scale = std::strtod(argv[++i], nullptr);
      if (!(o.scale > 0 && o.scale <= 16)) return std::nullopt;
    } else if (arg == "--floor") {
      o.floor = true;
    } else if (arg == "--repeat" && i + 1 < argc) {
      o.repeat = std::atoi(argv[++i]);
      if (o.repeat < 1 || o.repeat > 1000) return std::nullopt;
    } else if ((arg == "--out" || arg == "--save") && i + 1 < argc) {
      (arg == "--out" ? o.out : o.save) = fs::path(argv[++i]);
    } else if (arg.starts_with("--")) {
      return std::nullopt;
    } else {
      o.files.emplace_back(arg);
    }
  }
  if (o.files.empty()) return std::nullopt;
  return o;
}

bool write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

ofd::Result<std::vector<std::uint8_t>> render_page(const ofd::OfdDocument& doc, std::size_t index,
                                                   ofd::BackendType type, double scale = 1.0) {
  ofd::RenderConfig config;
  config.backend_type = type;
  config.scale = scale;
  OFD_ASSIGN_OR_RETURN(auto backend, ofd::create_backend(type, config));
  ofd::Renderer renderer(std::move(backend), config);
  OFD_RETURN_IF_ERROR(renderer.render_pages(doc, index, index + 1));
  return renderer.backend().output();
}

// The best times of one file over the runs, in milliseconds.
struct FileTimes {
  std::size_t pages = 0;
  Elapsed open;
  Elapsed svg;
  Elapsed raster;
  Elapsed floor;
  FileTimes& operator+=(const FileTimes& o) {
    pages += o.pages;
    open += o.open;
    svg += o.svg;
    raster += o.raster;
    floor += o.floor;
    return *this;
  }
};

void keep_best(Elapsed& best, const Elapsed& run_time, int run) {
  best.wall = run == 0 ? run_time.wall : std::min(best.wall, run_time.wall);
  best.cpu = run == 0 ? run_time.cpu : std::min(best.cpu, run_time.cpu);
}

// Returns false when the file could not be opened, rendered or saved.
bool run_file(const fs::path& file, const Options& o, FileTimes& times) {
  const std::vector<std::uint8_t> bytes = bench::read_file(file);
  if (bytes.empty()) {
    std::fprintf(stderr, "%s: cannot read\n", file.string().c_str());
    return false;
  }
  bool good = true;
  std::size_t svg_bytes = 0;
  for (int run = 0; run < o.repeat && good; ++run) {
    // Only the first run reports and writes; the others time the same work.
    const bool first = run == 0;
    if (o.floor) {
      const Stopwatch floor_watch;
      auto counts = bench::inflate_and_parse(bytes);
      keep_best(times.floor, floor_watch.elapsed(), run);
      if (!counts && first) {
        std::fprintf(stderr, "%s: floor: %s\n", file.string().c_str(), counts.error().display().c_str());
      }
    }
    std::vector<std::uint8_t> copy = bytes;
    const Stopwatch open_watch;
    auto doc = ofd::open_package(std::move(copy));
    keep_best(times.open, open_watch.elapsed(), run);
    if (!doc) {
      std::fprintf(stderr, "%s: %s\n", file.string().c_str(), doc.error().display().c_str());
      return false;
    }
    times.pages = doc->page_count();
    std::optional<fs::path> page_dir;
    if (o.out && first) {
      page_dir = *o.out / file.stem();
      fs::create_directories(*page_dir);
    }
    Elapsed svg_time;
    Elapsed png_time;
    for (std::size_t i = 0; i < doc->page_count(); ++i) {
      const Stopwatch svg_watch;
      auto svg = render_page(*doc, i, ofd::BackendType::kSvg);
      svg_time += svg_watch.elapsed();
      if (!svg) {
        std::fprintf(stderr, "%s: page %zu: %s\n", file.string().c_str(), i, svg.error().display().c_str());
        good = false;
        continue;
      }
      if (first) svg_bytes += svg->size();
      if (page_dir) good &= write_bytes(*page_dir / fmt::format("page_{}.svg", i), *svg);
      if (!o.raster) continue;
      const Stopwatch png_watch;
      auto png = render_page(*doc, i, ofd::BackendType::kSkia, o.scale);
      png_time += png_watch.elapsed();
      if (!png) {
        std::fprintf(stderr, "%s: page %zu (raster): %s\n", file.string().c_str(), i,
                     png.error().display().c_str());
        good = false;
        continue;
      }
      if (page_dir) good &= write_bytes(*page_dir / fmt::format("page_{}.png", i), *png);
    }
    keep_best(times.svg, svg_time, run);
    keep_best(times.raster, png_time, run);
    if (o.save && first) {
      fs::create_directories(*o.save);
      if (auto saved = ofd::save_package(*doc, *o.save / file.filename()); !saved) {
        std::fprintf(stderr, "%s: save: %s\n", file.string().c_str(), saved.error().display().c_str());
        good = false;
      }
    }
  }
  fmt::print("ofd_render\t{}\tpages {}\topen {:.3f} ms\trender {:.3f} ms\tsvg {} bytes", file.filename().string(),
             times.pages, times.open.wall, times.svg.wall, svg_bytes);
  if (o.raster) fmt::print("\traster {:.3f} ms", times.raster.wall);
  if (o.floor) fmt::print("\tfloor {:.3f} ms", times.floor.wall);
  fmt::print("\n");
  std::fflush(stdout);
  return good;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = parse_args(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: ofd_render [--raster] [--scale S] [--repeat N] [--floor] [--out DIR] [--save DIR] FILE...\n");
    return 2;
  }
  bool good = true;
  FileTimes total;
  std::size_t files = 0;
  for (const fs::path& file : options->files) {
    FileTimes times;
    good &= run_file(file, *options, times);
    // A file that did not open has no times to add.
    if (times.pages == 0) continue;
    ++files;
    total += times;
  }
  // Per page, wall clock first and processor time in brackets.
  const double pages = total.pages > 0 ? static_cast<double>(total.pages) : 1.0;
  auto per_page = [pages](double a, double b) { return (a + b) / pages; };
  fmt::print("ofd_render total\tfiles {}\tpages {}\topen {:.1f} ms\trender {:.1f} ms\topen+render {:.3f} ms/page ({:.3f} cpu)",
             files, total.pages, total.open.wall, total.svg.wall, per_page(total.open.wall, total.svg.wall),
             per_page(total.open.cpu, total.svg.cpu));
  if (options->raster) {
    fmt::print("\traster {:.3f} ms/page ({:.3f} cpu)", per_page(total.raster.wall, 0), per_page(total.raster.cpu, 0));
  }
  if (options->floor) {
    fmt::print("\tfloor {:.3f} ms/page ({:.3f} cpu)", per_page(total.floor.wall, 0), per_page(total.floor.cpu, 0));
  }
  fmt::print("\n");
  return good ? 0 : 1;
}
