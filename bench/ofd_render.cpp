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

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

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
  double open = 0;
  double svg = 0;
  double raster = 0;
  double floor = 0;
};

void keep_best(double& best, double ms, int run) { best = run == 0 ? ms : std::min(best, ms); }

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
      const auto floor_start = Clock::now();
      auto counts = bench::inflate_and_parse(bytes);
      keep_best(times.floor, ms_since(floor_start), run);
      if (!counts && first) {
        std::fprintf(stderr, "%s: floor: %s\n", file.string().c_str(), counts.error().display().c_str());
      }
    }
    std::vector<std::uint8_t> copy = bytes;
    const auto open_start = Clock::now();
    auto doc = ofd::open_package(std::move(copy));
    keep_best(times.open, ms_since(open_start), run);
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
    double svg_ms = 0;
    double png_ms = 0;
    for (std::size_t i = 0; i < doc->page_count(); ++i) {
      auto start = Clock::now();
      auto svg = render_page(*doc, i, ofd::BackendType::kSvg);
      svg_ms += ms_since(start);
      if (!svg) {
        std::fprintf(stderr, "%s: page %zu: %s\n", file.string().c_str(), i, svg.error().display().c_str());
        good = false;
        continue;
      }
      if (first) svg_bytes += svg->size();
      if (page_dir) good &= write_bytes(*page_dir / fmt::format("page_{}.svg", i), *svg);
      if (!o.raster) continue;
      start = Clock::now();
      auto png = render_page(*doc, i, ofd::BackendType::kSkia, o.scale);
      png_ms += ms_since(start);
      if (!png) {
        std::fprintf(stderr, "%s: page %zu (raster): %s\n", file.string().c_str(), i,
                     png.error().display().c_str());
        good = false;
        continue;
      }
      if (page_dir) good &= write_bytes(*page_dir / fmt::format("page_{}.png", i), *png);
    }
    keep_best(times.svg, svg_ms, run);
    keep_best(times.raster, png_ms, run);
    if (o.save && first) {
      fs::create_directories(*o.save);
      if (auto saved = ofd::save_package(*doc, *o.save / file.filename()); !saved) {
        std::fprintf(stderr, "%s: save: %s\n", file.string().c_str(), saved.error().display().c_str());
        good = false;
      }
    }
  }
  fmt::print("ofd_render\t{}\tpages {}\topen {:.3f} ms\trender {:.3f} ms\tsvg {} bytes", file.filename().string(),
             times.pages, times.open, times.svg, svg_bytes);
  if (o.raster) fmt::print("\traster {:.3f} ms", times.raster);
  if (o.floor) fmt::print("\tfloor {:.3f} ms", times.floor);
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
    const bool file_good = run_file(file, *options, times);
    good &= file_good;
    // A file that did not open has no times to add.
    if (times.pages == 0) continue;
    ++files;
    total.pages += times.pages;
    total.open += times.open;
    total.svg += times.svg;
    total.raster += times.raster;
    total.floor += times.floor;
  }
  const double pages = total.pages > 0 ? static_cast<double>(total.pages) : 1.0;
  fmt::print("ofd_render total\tfiles {}\tpages {}\topen {:.1f} ms\trender {:.1f} ms\topen+render {:.3f} ms/page",
             files, total.pages, total.open, total.svg, (total.open + total.svg) / pages);
  if (options->raster) fmt::print("\traster {:.3f} ms/page", total.raster / pages);
  if (options->floor) fmt::print("\tfloor {:.1f} ms ({:.3f} ms/page)", total.floor, total.floor / pages);
  fmt::print("\n");
  return good ? 0 : 1;
}
