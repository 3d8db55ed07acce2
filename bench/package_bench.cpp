// Time of reading and inflating every entry of each sample file: the floor
// under any later benchmark that opens or saves a document.
//   build/bench/package_bench [--benchmark_filter=REGEX]
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ofd/package/ofd_package.h"
#include "ofd/package/zip_reader.h"
#include "sample_files.h"

namespace {

namespace fs = std::filesystem;

using bench::read_file;

// The file is read before the loop, so the timed part is only the unpacking of bytes already in
// memory. The first failure marks the benchmark as skipped and returns at once, because
// SkipWithError does not leave the loop by itself.
void read_entries(benchmark::State& state, const fs::path& path) {
  const std::vector<std::uint8_t> bytes = read_file(path);
  std::int64_t inflated = 0;
  for (auto _ : state) {
    auto entries = ofd::read_zip_entries(bytes);
    if (!entries) {
      state.SkipWithError(entries.error().display().c_str());
      return;
    }
    // Starts again on each pass, so after the loop it holds the total of one pass. The byte rate
    // multiplies that by the iterations: entries of 3000 and 5000 bytes over 10 iterations count
    // as 80000 bytes.
    inflated = 0;
    for (const ofd::ZipEntry& e : *entries) inflated += static_cast<std::int64_t>(e.data.size());
    benchmark::DoNotOptimize(entries->data());
  }
  state.SetBytesProcessed(state.iterations() * inflated);
  state.counters["file_kb"] = static_cast<double>(bytes.size()) / 1024.0;
  state.counters["inflated_kb"] = static_cast<double>(inflated) / 1024.0;
}

void open_package(benchmark::State& state, const fs::path& path) {
  const std::vector<std::uint8_t> bytes = read_file(path);
  for (auto _ : state) {
    auto package = ofd::OfdPackage::open(bytes);
    if (!package) {
      state.SkipWithError(package.error().display().c_str());
      return;
    }
    benchmark::DoNotOptimize(package->entry_names().size());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<fs::path> samples = bench::sample_files();
  for (const fs::path& p : samples) {
    const std::string name = fs::relative(p, OFD_SAMPLES_DIR).string();
    benchmark::RegisterBenchmark(("read_zip_entries/" + name).c_str(), read_entries, p)
        ->Unit(benchmark::kMicrosecond);
  }
  // These names are fixed, not taken from the folder scan. For a name that is not there, read_file
  // returns empty bytes, and the problem shows only if opening refuses them.
  for (const char* name : {"ofdrw-conv-999.ofd", "ofdrw-hist-test001-cmyk-jpeg.ofd",
                           "ofdrw-conv-y-clips-composites.ofd"}) {
    benchmark::RegisterBenchmark((std::string("OfdPackage::open/") + name).c_str(), open_package,
                                 fs::path(OFD_SAMPLES_DIR) / name)
        ->Unit(benchmark::kMicrosecond);
  }
  // Benchmarks have to be registered before RunSpecifiedBenchmarks, which applies the filter that
  // Initialize took from the command line.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
