/*
 * Writes timing and memory lines to standard error, testing the switch before the clock or /proc
 * is read, so a disabled stage costs little.
 */
#include "ui/stage_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace ui {
namespace {

// Set during static initialisation, so times count from shortly after process start.
const auto kStart = std::chrono::steady_clock::now();

// VmRSS and VmHWM of this process in MB, 0 where /proc does not tell.
std::pair<double, double> resident_mb() {
  std::ifstream status("/proc/self/status");
  double rss = 0;
  double peak = 0;
  std::string line;
  while (std::getline(status, line)) {
    // Skips the six characters of the label; strtod passes the blanks and stops at the unit. The
    // figure is in kB, so 2048 gives 2 MB.
    if (line.starts_with("VmRSS:")) rss = std::strtod(line.c_str() + 6, nullptr) / 1024;
    if (line.starts_with("VmHWM:")) peak = std::strtod(line.c_str() + 6, nullptr) / 1024;
  }
  return {rss, peak};
}

}  // namespace

bool stage_trace_on() {
  static const bool on = std::getenv("OFD_TRACE_LOAD") != nullptr;
  return on;
}

void trace_stage(std::string_view what) {
  if (!stage_trace_on()) return;
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart).count();
  const auto [rss, peak] = resident_mb();
  std::fprintf(stderr, "[stage] %.1f ms rss %.0f MB peak %.0f MB: %.*s\n", ms, rss, peak,
               static_cast<int>(what.size()), what.data());
  std::fflush(stderr);
}

}  // namespace ui
