// Fuzz target: opens a document from arbitrary bytes, makes the edits a user
// makes, saves it through the archive writer the editor uses into a
// temporary folder and opens what was written again (save_round.h, the
// round the test suite also makes on every kept finding). A crash, a
// sanitizer report, or a save that succeeds but writes a package that does
// not open again with the same pages (lost or corrupted data) is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz/save_round.h"

namespace {

// A folder of this process's own, removed when the process ends normally.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ofd-save-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const TempFolder folder;
  if (auto fault = ofd::fuzz::save_round_fault(data, size, folder.path() / "saved.ofd")) {
    std::fprintf(stderr, "save_fuzzer: %s\n", fault->c_str());
    std::abort();
  }
  return 0;
}
