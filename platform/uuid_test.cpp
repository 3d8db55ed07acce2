/*
 * Draws 64 identifiers, checks the form of each and then that no two are equal.
 */
#include "platform/uuid.h"

#include <gtest/gtest.h>

#include <set>

namespace platform {
namespace {

TEST(NewUuidString, IsAFreshVersion4UuidInLowerCase) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const std::string id = new_uuid_string();
    ASSERT_EQ(id.size(), 36u);
    for (size_t k = 0; k < id.size(); ++k) {
      if (k == 8 || k == 13 || k == 18 || k == 23) {
        EXPECT_EQ(id[k], '-') << id;
      } else {
        EXPECT_TRUE((id[k] >= '0' && id[k] <= '9') || (id[k] >= 'a' && id[k] <= 'f')) << id;
      }
    }
    // Index 14 opens the third group and holds the version; index 19 opens the fourth, where the
    // variant bits 10xx allow only 8, 9, a or b.
    EXPECT_EQ(id[14], '4') << id;
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
}  // namespace platform
