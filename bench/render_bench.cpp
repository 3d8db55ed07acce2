// Rendering every page of each sample to SVG (one renderer per page, as the
// application renders), beside opening the document (inflate + parse), and
// the raster backend for a few files. The "pages" counter lets a reader turn
// the times into times per page.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ofd/document/open_package.h"
#include "ofd/render/raster/skia_backend.h"
#include "ofd/render/render_backend.h"
#include "ofd/render/renderer.h"
#include "ofd/render/svg/svg_backend.h"
#include "sample_files.h"

namespace {

namespace fs = std::filesystem;

using bench::read_file;

// Renders one page at a time, each with its own backend and renderer, and stops with false at the
// first page that fails to render or gives no output. A document without pages returns true.
bool render_all(const ofd::OfdDocument& doc, ofd::BackendType type) {
  for (std::size_t i = 0; i < doc.page_count(); ++i) {
    ofd::RenderConfig config;
    config.backend_type = type;
    // Any type other than kSvg gets the Skia backend, so a new backend type needs its own branch
    // here.
    auto backend = type == ofd::BackendType::kSvg ? ofd::make_svg_backend(config) : ofd::make_skia_backend(config);
    ofd::Renderer renderer(std::move(backend), config);
    if (!renderer.render_pages(doc, i, i + 1)) return false;
    // The backend was moved into the renderer, so its output has to be fetched through the
    // renderer. The page range above is half-open: i = 4 renders only the page at index 4.
    auto out = renderer.backend().output();
    if (!out) return false;
    benchmark::DoNotOptimize(out->data());
  }
  return true;
}

void open_only(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
  std::size_t pages = 0;
  for (auto _ : state) {
    auto doc = ofd::open_package(bytes);
    if (!doc) {
      state.SkipWithError(doc.error().display().c_str());
      return;
    }
    // The document is gone at the end of each pass, so the page count is kept outside the loop for
    // the counter.
    pages = doc->page_count();
    benchmark::DoNotOptimize(doc);
  }
  state.counters["pages"] = static_cast<double>(pages);
}

// Opens the document once, outside the timed loop, so that the result can be set beside the open
// benchmark of the same sample without counting the opening twice.
void render_only(benchmark::State& state, const std::vector<std::uint8_t>& bytes, ofd::BackendType type) {
  auto doc = ofd::open_package(bytes);
  if (!doc) {
    state.SkipWithError(doc.error().display().c_str());
    return;
  }
  for (auto _ : state) {
    if (!render_all(*doc, type)) state.SkipWithError("a page failed");
  }
  state.counters["pages"] = static_cast<double>(doc->page_count());
}

void register_samples() {
  for (const auto& [name, bytes] : bench::openable_samples()) {
    // The lambda captures the shared pointer by value. It runs long after the list of samples is
    // gone and keeps the bytes alive, while the benchmarks of one sample share a single buffer.
    benchmark::RegisterBenchmark(("open/" + name).c_str(), [bytes](benchmark::State& s) { open_only(s, *bytes); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("render_svg/" + name).c_str(),
                                 [bytes](benchmark::State& s) { render_only(s, *bytes, ofd::BackendType::kSvg); })
        ->Unit(benchmark::kMicrosecond);
    // Matches parts of the name, so every sample containing one of these strings gets a raster run
    // as well.
    if (name.find("invoice-example") != std::string::npos || name.find("ctm_rotate") != std::string::npos ||
        name.find("conv-999") != std::string::npos) {
      benchmark::RegisterBenchmark(("render_png/" + name).c_str(),
                                   [bytes](benchmark::State& s) { render_only(s, *bytes, ofd::BackendType::kSkia); })
          ->Unit(benchmark::kMicrosecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The renderer's diagnostic lines would swamp the table.
  if (!std::freopen("/dev/null", "w", stderr)) return 1;
  register_samples();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
