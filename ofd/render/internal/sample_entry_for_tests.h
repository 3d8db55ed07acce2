// Test helper: reads one entry of a real sample package with libzip. Used
// only by the renderer's tests.
#ifndef OFD_RENDER_INTERNAL_SAMPLE_ENTRY_FOR_TESTS_H_
#define OFD_RENDER_INTERNAL_SAMPLE_ENTRY_FOR_TESTS_H_

#include <zip.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ofd::internal {

// Returns the bytes of `entry` in the sample `file`, or nothing.
inline std::vector<std::uint8_t> sample_entry(const std::string& file, const std::string& entry) {
  const std::string path = std::string(OFD_SAMPLES_DIR) + "/" + file;
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (!za) return {};
  std::vector<std::uint8_t> out;
  zip_stat_t st;
  if (zip_stat(za, entry.c_str(), 0, &st) == 0) {
    if (zip_file_t* f = zip_fopen(za, entry.c_str(), 0)) {
      out.resize(st.size);
      if (zip_fread(f, out.data(), st.size) != static_cast<zip_int64_t>(st.size)) out.clear();
      zip_fclose(f);
    }
  }
  zip_close(za);
  return out;
}

}  // namespace ofd::internal

#endif  // OFD_RENDER_INTERNAL_SAMPLE_ENTRY_FOR_TESTS_H_
