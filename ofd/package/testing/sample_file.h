// Test helper: the bytes of a real sample file or of any file on disk, and
// the names of the sample files.
#ifndef OFD_PACKAGE_TESTING_SAMPLE_FILE_H_
#define OFD_PACKAGE_TESTING_SAMPLE_FILE_H_

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ofd::testing {

// Returns the whole content of `path`; empty when it cannot be read.
inline std::vector<std::uint8_t> read_file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

#ifdef OFD_SAMPLES_DIR
// Returns the bytes of a sample file named relative to the samples folder.
inline std::vector<std::uint8_t> read_sample(const std::string& name) {
  return read_file_bytes(std::filesystem::path(OFD_SAMPLES_DIR) / name);
}

// Returns every .ofd file of the samples folder and its subfolders, named
// relative to it, in sorted order.
inline std::vector<std::string> sample_names() {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(OFD_SAMPLES_DIR)) {
    if (e.path().extension() == ".ofd") names.push_back(fs::relative(e.path(), OFD_SAMPLES_DIR).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}
#endif

}  // namespace ofd::testing

#endif  // OFD_PACKAGE_TESTING_SAMPLE_FILE_H_
