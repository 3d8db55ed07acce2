// ofd_resave [--open-only] IN.ofd OUT.ofd
//
// Opens a document and saves it unedited, as one process to time from
// outside beside `cp IN.ofd OUT.ofd`: an unedited save copies every entry
// as it is stored, so it should cost about what copying the file does.
// With --open-only it stops after opening (the share of the process that
// is not the save). Prints one line to standard error: the open and save
// times measured inside, and the time the same process takes to copy the
// file to OUT.ofd.copy (std::filesystem::copy_file, as cp does it), the
// yardstick under the same conditions. The library's diagnostic lines go
// to standard output.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "bench/sample_files.h"
#include "ofd/document/open_package.h"
#include "ofd/document/save_package.h"

namespace {

double ms_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  bool open_only = false;
  int first = 1;
  if (argc > 1 && std::string_view(argv[1]) == "--open-only") {
    open_only = true;
    first = 2;
  }
  if (argc - first != 2) {
    std::fprintf(stderr, "usage: ofd_resave [--open-only] IN.ofd OUT.ofd\n");
    return 2;
  }
  const std::string in = argv[first], out = argv[first + 1];
  const auto start = std::chrono::steady_clock::now();
  auto doc = ofd::open_package(bench::read_file(in));
  const double open_ms = ms_since(start);
  if (!doc) {
    std::fprintf(stderr, "ofd_resave %s: %s\n", in.c_str(), doc.error().display().c_str());
    return 1;
  }
  double save_ms = 0;
  if (!open_only) {
    const auto save_start = std::chrono::steady_clock::now();
    auto saved = ofd::write_package(*doc, out);
    save_ms = ms_since(save_start);
    if (!saved) {
      std::fprintf(stderr, "ofd_resave %s: %s\n", out.c_str(), saved.error().display().c_str());
      return 1;
    }
  }
  double copy_ms = 0;
  if (!open_only) {
    const auto copy_start = std::chrono::steady_clock::now();
    std::error_code ec;
    std::filesystem::copy_file(in, out + ".copy", std::filesystem::copy_options::overwrite_existing, ec);
    copy_ms = ms_since(copy_start);
    if (ec) {
      std::fprintf(stderr, "ofd_resave copy %s: %s\n", in.c_str(), ec.message().c_str());
      return 1;
    }
  }
  std::fprintf(stderr, "ofd_resave %s: open %.2f ms, save %.2f ms, copy %.2f ms\n", in.c_str(), open_ms, save_ms,
               copy_ms);
  return 0;
}
