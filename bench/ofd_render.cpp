// ofd_render: the harness over the library for timing and corpus checks.
// Opens each file given, renders every page to SVG (and to PNG with
// --raster) with one renderer per page as the application does, and prints
// per file: pages, open time, render time, bytes of SVG.
//
//   ofd_render [--raster] [--scale S] [--out DIR] [--save DIR] FILE...
//
// --scale S renders PNGs at S pixels per millimetre (default 1, the
// application's setting) so that pages can be looked at closely;
// --out DIR writes DIR/<file stem>/page_<n>.svg (and .png); --save DIR
// saves a copy of each opened document as DIR/<file name>. The exit status
// is 1 when any file fails to open, render or save.
#include <fmt/core.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ofd/document/open_package.h"
#include "ofd/document/save_package.h"
#include "ofd/render/render_backend.h"
#include "ofd/render/renderer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
  bool raster = false;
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

// Returns false when the file could not be opened, rendered or saved.
bool run_file(const fs::path& file, const Options& o) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", file.string().c_str());
    return false;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  const auto open_start = Clock::now();
  auto doc = ofd::open_package(std::move(bytes));
  const double open_ms = ms_since(open_start);
  if (!doc) {
    std::fprintf(stderr, "%s: %s\n", file.string().c_str(), doc.error().display().c_str());
    return false;
  }
  std::optional<fs::path> page_dir;
  if (o.out) {
    page_dir = *o.out / file.stem();
    fs::create_directories(*page_dir);
  }
  bool good = true;
  double svg_ms = 0;
  double png_ms = 0;
  std::size_t svg_bytes = 0;
  for (std::size_t i = 0; i < doc->page_count(); ++i) {
    auto start = Clock::now();
    auto svg = render_page(*doc, i, ofd::BackendType::kSvg);
    svg_ms += ms_since(start);
    if (!svg) {
      std::fprintf(stderr, "%s: page %zu: %s\n", file.string().c_str(), i, svg.error().display().c_str());
      good = false;
      continue;
    }
    svg_bytes += svg->size();
    if (page_dir) good &= write_bytes(*page_dir / fmt::format("page_{}.svg", i), *svg);
    if (!o.raster) continue;
    start = Clock::now();
    auto png = render_page(*doc, i, ofd::BackendType::kSkia, o.scale);
    png_ms += ms_since(start);
    if (!png) {
      std::fprintf(stderr, "%s: page %zu (raster): %s\n", file.string().c_str(), i, png.error().display().c_str());
      good = false;
      continue;
    }
    if (page_dir) good &= write_bytes(*page_dir / fmt::format("page_{}.png", i), *png);
  }
  if (o.save) {
    fs::create_directories(*o.save);
    if (auto saved = ofd::save_package(*doc, *o.save / file.filename()); !saved) {
      std::fprintf(stderr, "%s: save: %s\n", file.string().c_str(), saved.error().display().c_str());
      good = false;
    }
  }
  fmt::print("ofd_render\t{}\tpages {}\topen {:.3f} ms\trender {:.3f} ms\tsvg {} bytes", file.filename().string(),
             doc->page_count(), open_ms, svg_ms, svg_bytes);
  if (o.raster) fmt::print("\traster {:.3f} ms", png_ms);
  fmt::print("\n");
  std::fflush(stdout);
  return good;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = parse_args(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: ofd_render [--raster] [--scale S] [--out DIR] [--save DIR] FILE...\n");
    return 2;
  }
  bool good = true;
  for (const fs::path& file : options->files) good &= run_file(file, *options);
  return good ? 0 : 1;
}
