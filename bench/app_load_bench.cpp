// The editor's load action on the largest samples, beside its two big
// parts: opening the package and rendering every page to SVG. The share
// spent rendering is render_all_pages / load_document.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/actions/document_actions.h"
#include "ofd/document/open_package.h"
#include "ofd/package/testing/sample_file.h"

namespace {

// The largest file, and the document with the most pages.
const char* const kSamples[] = {"ofdrw-hist-test001-cmyk-jpeg.ofd", "libofd-sample1-12pages.ofd",
                                 "c5-6.2.006-unused-content.ofd"};

void BM_LoadDocument(benchmark::State& st) {
  // Each load refreshes the user identity file; keep it out of the home.
  setenv("XDG_STATE_HOME", (std::filesystem::temp_directory_path() / "app_load_bench").c_str(), 1);
  auto bytes = ofd::testing::read_sample(kSamples[st.range(0)]);
  st.SetLabel(kSamples[st.range(0)]);
  app::AppState state = app::AppState::create_standalone();
  for (auto _ : st) {
    auto done = app::load_document(state, std::nullopt, bytes);
    if (!done) st.SkipWithError(done.error().c_str());
  }
}

void BM_OpenPackage(benchmark::State& st) {
  auto bytes = ofd::testing::read_sample(kSamples[st.range(0)]);
  st.SetLabel(kSamples[st.range(0)]);
  for (auto _ : st) {
    auto doc = ofd::open_package(bytes);
    benchmark::DoNotOptimize(doc);
  }
}

void BM_RenderAllPages(benchmark::State& st) {
  auto doc = ofd::open_package(ofd::testing::read_sample(kSamples[st.range(0)]));
  st.SetLabel(kSamples[st.range(0)]);
  if (!doc) {
    st.SkipWithError(doc.error().display().c_str());
    return;
  }
  for (auto _ : st) {
    auto pages = app::render_all_pages(*doc);
    benchmark::DoNotOptimize(pages);
  }
}

BENCHMARK(BM_LoadDocument)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPackage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderAllPages)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
