// Small hostile packages (bench/hostile_packages.h) through what the editor
// does with a file: open, draw every page to SVG and to PNG, add a path and
// save. Each case runs once; run one case alone under /usr/bin/time -v
// (--benchmark_filter=NAME) for its peak memory. A case that the library
// refuses reports its error and is skipped.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "hostile_packages.h"
#include "ofd/content_ops/page_ops.h"
#include "ofd/document/open_package.h"
#include "ofd/document/save_package.h"
#include "ofd/render/backends/backend_factory.h"
#include "ofd/render/render_backend.h"
#include "ofd/render/renderer.h"

namespace {

namespace fs = std::filesystem;

ofd::Status render_all(const ofd::OfdDocument& doc, ofd::BackendType type) {
  for (std::size_t i = 0; i < doc.page_count(); ++i) {
    ofd::RenderConfig config;
    config.backend_type = type;
    OFD_ASSIGN_OR_RETURN(auto backend, ofd::create_backend(type, config));
    ofd::Renderer renderer(std::move(backend), config);
    // A page that fails is one page: the others are still drawn.
    if (renderer.render_pages(doc, i, i + 1)) benchmark::DoNotOptimize(renderer.backend().output());
  }
  return {};
}

void run_case(benchmark::State& state, const bench::HostilePackage& package) {
  const fs::path out = fs::temp_directory_path() / ("hostile_bench_" + std::to_string(::getpid()) + ".ofd");
  for (auto _ : state) {
    auto doc = ofd::open_package(package.bytes);
    if (!doc) {
      state.SkipWithError(("open: " + doc.error().display()).c_str());
      return;
    }
    (void)render_all(*doc, ofd::BackendType::kSvg);
    (void)render_all(*doc, ofd::BackendType::kSkia);
    if (ofd::Page* page = doc->page(0)) {
      ofd::PathObject path;
      path.id = "9999";
      path.boundary = "0 0 10 10";
      path.abbreviated_data = "M 0 0 L 10 10";
      ofd::add_object(*page, path);
      doc->modified = true;
    }
    auto saved = ofd::save_package(*doc, out);
    if (!saved) {
      state.SkipWithError(("save: " + saved.error().display()).c_str());
      return;
    }
    state.counters["package_kb"] = static_cast<double>(package.bytes.size()) / 1024;
    state.counters["saved_kb"] = static_cast<double>(fs::file_size(out)) / 1024;
  }
  fs::remove(out);
}

}  // namespace

int main(int argc, char** argv) {
  // Each package is made when its case runs, so that a filtered run holds
  // only its own.
  for (const bench::HostileCase& c : bench::hostile_cases()) {
    benchmark::RegisterBenchmark(c.name, [make = c.make](benchmark::State& s) { run_case(s, make()); })
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
