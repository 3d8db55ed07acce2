// ofd_resave [--open-only] [--read-pages] [--repeat N] [--floor] [--read-back] IN.ofd OUT.ofd
//
// Opens a document and saves it unedited, as one process to time from
// outside beside `cp IN.ofd OUT.ofd`: an unedited save copies every entry
// as it is stored, so it should cost about what copying the file does.
// With --open-only it stops after opening (the share of the process that
// is not the save). --read-pages reads every page before saving, as a
// window that has drawn them all has done. --repeat N saves N times, each
// save followed by a copy, and keeps the best of each (a shared machine
// slows single runs at random), and times planning the save (what to
// write, before any byte is) on its own. --floor also times inflating every entry
// and parsing every XML part (the floor under opening). --read-back also
// times, on its own, the check every save makes of the archive it wrote
// before that replaces anything (read_back_check.h), over OUT.ofd.
// Prints one line to standard error: the open and save times measured
// inside, the time the same process takes to copy the file to
// OUT.ofd.copy (std::filesystem::copy_file, as cp does it), the yardstick
// under the same conditions, and their ratio; then the processor time
// (user and system, best of the runs) of the save and of the copy, which a
// busy machine disturbs less than the wall clock. The library's diagnostic
// lines go to standard output.
#include <algorithm>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

#include "bench/floor.h"
#include "bench/sample_files.h"
#include "ofd/package/internal/central_directory.h"
#include "ofd/package/read_back_check.h"
#include "ofd/document/open_package.h"
#include "ofd/document/save_package.h"

namespace {

double ms_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The processor time (user and system) this process has used, in
// milliseconds: steadier than the wall clock on a shared machine.
double cpu_ms() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

int usage() {
  std::fprintf(stderr,
               "usage: ofd_resave [--open-only] [--read-pages] [--repeat N] [--floor] [--read-back] IN.ofd OUT.ofd\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool open_only = false, read_pages = false, floor = false, read_back = false;
  int repeat = 1;
  int first = 1;
  for (; first < argc && std::string_view(argv[first]).starts_with("--"); ++first) {
    const std::string_view flag = argv[first];
    if (flag == "--open-only") {
      open_only = true;
    } else if (flag == "--read-pages") {
      read_pages = true;
    } else if (flag == "--floor") {
      floor = true;
    } else if (flag == "--read-back") {
      read_back = true;
    } else if (flag == "--repeat" && first + 1 < argc) {
      repeat = std::max(1, std::atoi(argv[++first]));
    } else {
      return usage();
    }
  }
  if (argc - first != 2) return usage();
  const std::string in = argv[first], out = argv[first + 1];
  const auto start = std::chrono::steady_clock::now();
  auto doc = ofd::open_package(bench::read_file(in));
  if (doc && read_pages) {
    if (auto read = doc->read_all_pages(); !read) {
      std::fprintf(stderr, "ofd_resave %s: %s\n", in.c_str(), read.error().display().c_str());
      return 1;
    }
  }
  const double open_ms = ms_since(start);
  if (!doc) {
    std::fprintf(stderr, "ofd_resave %s: %s\n", in.c_str(), doc.error().display().c_str());
    return 1;
  }
  double save_ms = std::numeric_limits<double>::infinity();
  double copy_ms = std::numeric_limits<double>::infinity();
  double save_cpu = std::numeric_limits<double>::infinity();
  double copy_cpu = std::numeric_limits<double>::infinity();
  for (int run = 0; run < repeat && !open_only; ++run) {
    const auto save_start = std::chrono::steady_clock::now();
    const double save_cpu_start = cpu_ms();
    auto saved = ofd::write_package(*doc, out);
    save_ms = std::min(save_ms, ms_since(save_start));
    save_cpu = std::min(save_cpu, cpu_ms() - save_cpu_start);
    if (!saved) {
      std::fprintf(stderr, "ofd_resave %s: %s\n", out.c_str(), saved.error().display().c_str());
      return 1;
    }
    const auto copy_start = std::chrono::steady_clock::now();
    const double copy_cpu_start = cpu_ms();
    std::error_code ec;
    std::filesystem::copy_file(in, out + ".copy", std::filesystem::copy_options::overwrite_existing, ec);
    copy_ms = std::min(copy_ms, ms_since(copy_start));
    copy_cpu = std::min(copy_cpu, cpu_ms() - copy_cpu_start);
    if (ec) {
      std::fprintf(stderr, "ofd_resave copy %s: %s\n", in.c_str(), ec.message().c_str());
      return 1;
    }
  }
  // The share of the save that decides what to write, before any byte is.
  double plan_ms = std::numeric_limits<double>::infinity();
  for (int run = 0; run < repeat && !open_only; ++run) {
    const auto plan_start = std::chrono::steady_clock::now();
    auto plan = ofd::plan_package_entries(*doc);
    plan_ms = std::min(plan_ms, ms_since(plan_start));
    if (!plan) return 1;
  }
  double floor_ms = std::numeric_limits<double>::infinity();
  if (floor) {
    const std::vector<std::uint8_t> bytes = bench::read_file(in);
    for (int run = 0; run < repeat; ++run) {
      const auto floor_start = std::chrono::steady_clock::now();
      if (!bench::inflate_and_parse(bytes)) {
        std::fprintf(stderr, "ofd_resave floor %s: failed\n", in.c_str());
        return 1;
      }
      floor_ms = std::min(floor_ms, ms_since(floor_start));
    }
  }
  // The saved file's directory is what its writer wrote: the check is
  // given it as the writer gives it.
  double read_back_ms = std::numeric_limits<double>::infinity();
  if (read_back && !open_only) {
    const std::vector<std::uint8_t> saved = bench::read_file(out);
    const auto written = ofd::internal::read_central_directory(saved);
    for (int run = 0; written && run < repeat; ++run) {
      const auto check_start = std::chrono::steady_clock::now();
      if (auto checked = ofd::check_read_back_file(out, *written); !checked) {
        std::fprintf(stderr, "ofd_resave read-back %s: %s\n", out.c_str(), checked.error().display().c_str());
        return 1;
      }
      read_back_ms = std::min(read_back_ms, ms_since(check_start));
    }
  }
  if (open_only) {
    std::fprintf(stderr, "ofd_resave %s: open %.2f ms\n", in.c_str(), open_ms);
    return 0;
  }
  std::fprintf(stderr, "ofd_resave %s: open%s %.2f ms, save %.2f ms (plan %.2f ms), copy %.2f ms, save/copy %.2f",
               in.c_str(), read_pages ? " and read pages" : "", open_ms, save_ms, plan_ms, copy_ms, save_ms / copy_ms);
  std::fprintf(stderr, "; processor time: save %.1f ms, copy %.1f ms", save_cpu, copy_cpu);
  if (floor) std::fprintf(stderr, ", floor %.2f ms", floor_ms);
  if (read_back) std::fprintf(stderr, ", read-back check %.2f ms", read_back_ms);
  std::fprintf(stderr, "\n");
  return 0;
}
