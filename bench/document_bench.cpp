// Open and save of every sample file, beside the floor of just reading and
// inflating all of its entries.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ofd/document/open_package.h"
#include "ofd/document/save_package.h"
#include "ofd/package/zip_reader.h"
#include "sample_files.h"

namespace {

namespace fs = std::filesystem;

using bench::read_file;

// DoNotOptimize keeps the compiler from dropping the work because its result is unused.
void inflate_floor(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
  for (auto _ : state) {
    auto entries = ofd::read_zip_entries(bytes);
    benchmark::DoNotOptimize(entries);
  }
}

// The bytes are already in memory, so no disk read is timed.
void open_document(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
  for (auto _ : state) {
    auto doc = ofd::open_package(bytes);
    if (!doc) state.SkipWithError(doc.error().display().c_str());
    benchmark::DoNotOptimize(doc);
  }
}

void save_document(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
  // Opened once before the timed loop, so the figures cover writing alone.
  auto doc = ofd::open_package(bytes);
  if (!doc) {
    state.SkipWithError(doc.error().display().c_str());
    return;
  }
  // The process id keeps runs going on at the same time from writing to one file. Every iteration
  // writes to this same path, and the file is removed after the loop.
  const fs::path out = fs::temp_directory_path() / ("document_bench_" + std::to_string(::getpid()) + ".ofd");
  for (auto _ : state) {
    auto saved = ofd::write_package(*doc, out);
    if (!saved) state.SkipWithError(saved.error().display().c_str());
  }
  fs::remove(out);
}

// The lambdas run later, from RunSpecifiedBenchmarks, when the loop variables are gone, so each
// captures bytes by value and dereferences it then. The name prefixes let --benchmark_filter pick
// one group, such as open/.
void register_samples() {
  for (const auto& [name, bytes] : bench::openable_samples()) {
    benchmark::RegisterBenchmark(("inflate/" + name).c_str(),
                                 [bytes](benchmark::State& s) { inflate_floor(s, *bytes); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("open/" + name).c_str(),
                                 [bytes](benchmark::State& s) { open_document(s, *bytes); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("save/" + name).c_str(),
                                 [bytes](benchmark::State& s) { save_document(s, *bytes); })
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before RunSpecifiedBenchmarks, which runs what is registered by then.
  register_samples();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
