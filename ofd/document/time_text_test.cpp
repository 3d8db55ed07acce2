/*
 * Pins exact texts for fixed moments, so a change of width, offset or time zone fails.
 */
#include "ofd/document/time_text.h"

#include <gtest/gtest.h>

namespace ofd {
namespace {

TEST(Rfc3339Utc, FractionHasFewestDigitsAndOffsetIsNumeric) {
  using namespace std::chrono;
  const sys_seconds base = sys_days{2024y / May / 1} + 14h + 3min + 9s;
  EXPECT_EQ(rfc3339_utc(base), "2024-05-01T14:03:09+00:00");
  EXPECT_EQ(rfc3339_utc(base + 120ms), "2024-05-01T14:03:09.120+00:00");
  // 1500 us is 1500000 ns, not whole milliseconds, so six digits are needed, padded in front with
  // zeros.
  EXPECT_EQ(rfc3339_utc(base + 1500us), "2024-05-01T14:03:09.001500+00:00");
  EXPECT_EQ(rfc3339_utc(base + 7ns), "2024-05-01T14:03:09.000000007+00:00");
}

}  // namespace
}  // namespace ofd

namespace ofd {
namespace {

TEST(DateUtc, IsTheStandardsDateForm) {
  // 2024-05-01T23:59:59Z, just before midnight UTC.
  const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1714607999));
  // One second later is May 2, so rounding up would show.
  EXPECT_EQ(date_utc(when), "2024-05-01");
}

}  // namespace
}  // namespace ofd
