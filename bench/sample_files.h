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
#include <memory>
#include <string>
#include <vector>

namespace bench {

// Returns the whole content of `path`; empty when it cannot be read.
inline std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  const std::streamoff size = in.tellg();
  if (size <= 0) return {};
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(out.data()), size);
  if (in.gcount() != size) out.resize(static_cast<std::size_t>(in.gcount()));
  return out;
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

// A sample that opens: its name below the samples folder and its bytes,
// shared by the benchmarks registered for it.
struct OpenableSample {
  std::string name;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

// Returns the samples of sample_files() that are meant to open (the one
// deliberately malformed file left out), with their bytes read.
inline std::vector<OpenableSample> openable_samples() {
  std::vector<OpenableSample> out;
  for (const auto& path : sample_files()) {
    std::string name = std::filesystem::relative(path, OFD_SAMPLES_DIR).string();
    if (name == "libofd-sample0-malformed.ofd") continue;
    out.push_back({std::move(name), std::make_shared<const std::vector<std::uint8_t>>(read_file(path))});
  }
  return out;
}

}  // namespace bench

#endif  // OFD_BENCH_SAMPLE_FILES_H_
