// Fuzz target: opens a package from arbitrary bytes and reads every entry
// back through the package's lookups. Anything but a clean Result (a crash,
// a sanitizer report, a hang, memory past the bounds) is a finding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_limits.h"
#include "ofd/package/ofd_package.h"
#include "ofd/package/package_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto package = ofd::OfdPackage::open(std::span<const std::uint8_t>(data, size), ofd::fuzz::kLimits);
  if (!package) {
    (void)package.error().display();
    return 0;
  }
  for (const auto& name : package->entry_names()) {
    (void)ofd::base_dir_of(name);
    (void)ofd::join_location(package->root, name);
    auto text = package->read_text(name);
    if (!text) (void)text.error().display();
  }
  return 0;
}
