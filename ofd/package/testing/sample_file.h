// Test helper: the bytes of a real sample file or of any file on disk.
#ifndef OFD_PACKAGE_TESTING_SAMPLE_FILE_H_
#define OFD_PACKAGE_TESTING_SAMPLE_FILE_H_

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ofd::test {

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
#endif

}  // namespace ofd::test

#endif  // OFD_PACKAGE_TESTING_SAMPLE_FILE_H_
