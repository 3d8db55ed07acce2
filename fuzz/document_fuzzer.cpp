// Fuzz target: opens a whole document from arbitrary bytes (package, every
// XML part, resources, annotations), then serialises it again as a save
// would. Anything but a clean Result is a finding.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ofd/document/open_package.h"
#include "ofd/document/save_package.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto doc = ofd::open_package(std::vector<std::uint8_t>(data, data + size));
  if (!doc) {
    (void)doc.error().display();
    return 0;
  }
  auto entries = ofd::build_package_entries(*doc);
  if (!entries) (void)entries.error().display();
  return 0;
}
