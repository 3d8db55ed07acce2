// The sample files the benchmarks run over: every .ofd file below
// OFD_SAMPLES_DIR in a fixed order, and a reader for their bytes. The
// including program defines OFD_SAMPLES_DIR.
#ifndef OFD_BENCH_SAMPLE_FILES_H_
#define OFD_BENCH_SAMPLE_FILES_H_

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace bench {

// Returns the whole content of `path`; empty when it cannot be read.
inline std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Returns the paths of the .ofd files below the samples folder, sorted so
// that benchmark names come out in the same order on every run.
inline std::vector<std::filesystem::path> sample_files() {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(OFD_SAMPLES_DIR)) {
    if (e.path().extension() == ".ofd") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace bench

#endif  // OFD_BENCH_SAMPLE_FILES_H_
