#include "ofd/document/derived_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ofd {
namespace {

std::shared_ptr<const void> value(int n) { return std::make_shared<const int>(n); }

// The cache drops the entries used longest ago past either bound, keeps a
// value alive for whoever holds it, and weighs values again as they grow.
TEST(DerivedCache, BoundedByEntriesAndBytes) {
  DerivedCache cache;
  cache.set_bounds(3, 1000);
  std::size_t grown = 100;
  cache.put("a", value(1), [] { return std::size_t{100}; });
  cache.put("b", value(2), [&] { return grown; });
  cache.put("c", value(3), [] { return std::size_t{100}; });
  auto held = cache.find("b");
  ASSERT_NE(cache.find("a"), nullptr);
  ASSERT_NE(cache.find("c"), nullptr);  // b is now the one used longest ago
  cache.put("d", value(4), [] { return std::size_t{100}; });
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache.find("b"), nullptr) << "the entry used longest ago goes first";
  EXPECT_EQ(*std::static_pointer_cast<const int>(held), 2) << "a value given out stays valid";

  grown = 900;
  cache.put("b", held, [&] { return grown; });  // now a, c or d must go
  EXPECT_LE(cache.weight(), 1000u);
  EXPECT_NE(cache.find("b"), nullptr);

  // The entry just stored stays even when it alone passes the byte bound.
  cache.put("huge", value(5), [] { return std::size_t{5000}; });
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_NE(cache.find("huge"), nullptr);

  cache.set_bounds(0, 1 << 20);  // 0 entries counts as 1
  cache.put("x", value(6), [] { return std::size_t{1}; });
  EXPECT_EQ(cache.size(), 1u);
}

TEST(DerivedCache, CopiesStartEmptyMovesTakeTheEntries) {
  DerivedCache cache;
  cache.set_bounds(7, 70);
  cache.put("a", value(1), [] { return std::size_t{1}; });
  DerivedCache copy(cache);
  EXPECT_EQ(copy.size(), 0u);
  for (int i = 0; i < 10; ++i) copy.put(std::to_string(i), value(i), [] { return std::size_t{1}; });
  EXPECT_EQ(copy.size(), 7u) << "the bounds are copied";
  DerivedCache moved(std::move(cache));
  EXPECT_NE(moved.find("a"), nullptr);
}

}  // namespace
}  // namespace ofd
