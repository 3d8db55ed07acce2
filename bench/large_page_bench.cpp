// One page of 50,000 polylines (30 MB of path data, bench/large_vector_page.h)
// drawn whole to SVG and to PNG, one renderer each as the application does,
// beside the floor under it: inflating the package and parsing its parts
// (`floor`). For peak memory, run the same page as one process:
// `make_large_page big.ofd`, then `/usr/bin/time -v ofd_render [--raster]
// big.ofd` beside `ofd_load --floor big.ofd`.
#include <benchmark/benchmark.h>

#include "bench/floor.h"
#include "bench/large_vector_page.h"
#include "ofd/document/open_package.h"
#include "ofd/render/backends/backend_factory.h"
#include "ofd/render/render_backend.h"
#include "ofd/render/renderer.h"

namespace {

const bench::LargeVectorPage& page() {
  static const bench::LargeVectorPage made = bench::large_vector_page();
  return made;
}

void BM_Floor(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench::inflate_and_parse(page().bytes));
  state.counters["path_mb"] = static_cast<double>(page().path_bytes) / 1e6;
}

void BM_OpenAndRead(benchmark::State& state) {
  for (auto _ : state) {
    auto doc = ofd::open_package(page().bytes);
    if (!doc || !doc->read_page(0)) {
      state.SkipWithError("the page does not open");
      return;
    }
  }
}

// Opens the package and draws its page with `type`; the output's size in MB.
void render(benchmark::State& state, ofd::BackendType type) {
  for (auto _ : state) {
    auto doc = ofd::open_package(page().bytes);
    ofd::RenderConfig config;
    config.backend_type = type;
    auto backend = ofd::create_backend(type, config);
    if (!doc || !backend) {
      state.SkipWithError("no document or backend");
      return;
    }
    ofd::Renderer renderer(std::move(*backend), config);
    if (!renderer.render_pages(*doc, 0, 1) || !renderer.cut_pages().empty()) {
      state.SkipWithError("the page was not drawn whole");
      return;
    }
    auto output = renderer.backend().output();
    if (!output) {
      state.SkipWithError("no output");
      return;
    }
    state.counters["output_mb"] = static_cast<double>(output->size()) / 1e6;
  }
}

void BM_RenderSvg(benchmark::State& state) { render(state, ofd::BackendType::kSvg); }
void BM_RenderPng(benchmark::State& state) { render(state, ofd::BackendType::kSkia); }

BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenAndRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RenderSvg)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RenderPng)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // Made before any case is timed: making it takes longer than the floor.
  (void)page();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
