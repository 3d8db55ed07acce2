#include "ofd/model/delta_array.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ofd {
namespace {

using ::testing::ElementsAreArray;

struct DeltaCase {
  std::string text;
  std::vector<double> want;
};

TEST(ParseDeltaArray, ReadsPlainNumbersAndRepeatGroups) {
  const std::vector<DeltaCase> cases = {
      {"10 12.5 8", {10, 12.5, 8}},
      {"g 3 2.5 7", {2.5, 2.5, 2.5, 7}},
      {"10 g 3 5 2", {10, 5, 5, 5, 2}},
      {"1 g 2 3.5 4", {1, 3.5, 3.5, 4}},
      {"g +2 1", {1, 1}},
      {"g 0 9 4", {4}},
      // A g without two tokens after it, or whose count or value does not
      // read, drops only itself.
      {"1 g 2", {1, 2}},
      {"g 3", {3}},
      {"g", {}},
      {"g x 5", {5}},
      {"g 2 x 7", {2, 7}},
      {"g -1 5", {-1, 5}},
      {"g 1.5 5", {1.5, 5}},
      {"g 99999999999999999999 5", {1e20, 5}},
      // Tokens that are not numbers are dropped without a word.
      {"1 a 2", {1, 2}},
      {"1 x 2", {1, 2}},
      {"1,2", {}},
      {"G 2 3", {2, 3}},
      {"", {}},
      // Any Unicode space separates, runs of it once.
      {"  1\t2\n\u3000 3\u00a0", {1, 2, 3}},
  };
  for (const DeltaCase& c : cases) {
    EXPECT_THAT(parse_delta_array(c.text), ElementsAreArray(c.want)) << "text: " << c.text;
  }
}

TEST(ParseDeltaArray, BoundsTheListLength) {
  // A malformed file must not be able to ask for billions of values.
  const std::vector<double> huge = parse_delta_array("g 18446744073709551615 1 2");
  EXPECT_EQ(huge.size(), kMaxDeltaValues);

  const std::vector<double> two_groups = parse_delta_array("7 g 1048576 1 g 5 2");
  ASSERT_EQ(two_groups.size(), kMaxDeltaValues);
  EXPECT_EQ(two_groups.front(), 7);
  EXPECT_EQ(two_groups.back(), 1);
}

TEST(ReadDeltaArray, WrapsTheParsedList) {
  EXPECT_EQ(read_delta_array("1 g 2 0.5").values, (std::vector<double>{1, 0.5, 0.5}));
}

}  // namespace
}  // namespace ofd
