// A real package with one entry taken out: what a damaged copy of a file
// looks like when a tool drops a part (a page's content, a resource).
#ifndef OFD_PACKAGE_TESTING_WITHOUT_ENTRY_H_
#define OFD_PACKAGE_TESTING_WITHOUT_ENTRY_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ofd/package/testing/zip_builder.h"
#include "ofd/package/zip_reader.h"

namespace ofd::testing {

// The archive `package` rebuilt, every entry deflated anew, without the
// entry named exactly `name`. Fails the test when the package does not read
// or holds no such entry.
inline std::vector<std::uint8_t> without_entry(std::span<const std::uint8_t> package, std::string_view name) {
  auto entries = read_zip_entries(package);
  EXPECT_TRUE(entries.has_value()) << entries.error().display();
  if (!entries) return {};
  ZipBuilder zip;
  bool found = false;
  for (const ZipEntry& e : *entries) {
    if (e.name == name) {
      found = true;
      continue;
    }
    zip.add(e.name, std::string_view(reinterpret_cast<const char*>(e.data.data()), e.data.size()));
  }
  EXPECT_TRUE(found) << "no entry " << name;
  return zip.build();
}

}  // namespace ofd::testing

#endif  // OFD_PACKAGE_TESTING_WITHOUT_ENTRY_H_
