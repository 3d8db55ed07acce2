/*
 * Pins the advances for each width class, the alias lookup, the exact floating-point results and
 * the fallback for families without a table. Printed notices are captured and compared as well,
 * since they are part of the behaviour callers see.
 */
#include "ofd/render/font_width.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ofd {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(FontWidthTest, ClassesOfSimSun) {
  // One character of each class at size 12: 1.0, 0.5, 0.5 and 0.25 em give 12, 6, 6 and 3.
  EXPECT_THAT(measure_char_widths("SimSun", "中A1 ", 12.0), ElementsAre(12.0, 6.0, 6.0, 3.0));
}

TEST(FontWidthTest, AliasesReachTheirTableByExactBytes) {
  EXPECT_EQ(measure_char_widths("宋体", "中A1 ", 12.0), measure_char_widths("SimSun", "中A1 ", 12.0));
  // Neither a change of case nor a leading space is forgiven, for canonical names as well as
  // aliases.
  EXPECT_EQ(find_font_width_table("simsun"), nullptr);
  EXPECT_EQ(find_font_width_table(" SimSun"), nullptr);
  struct Case {
    const char* name;
    const char* canonical;
  } cases[] = {
      {"宋体常规", "SimSun"},         {"新宋体", "NSimSun"},       {"Hei", "SimHei"},
      {"KaiTi_GB2312", "KaiTi"},      {"仿宋GB2312", "FangSong"},  {"雅黑", "Microsoft YaHei"},
      {"微软雅黑 Light", "Microsoft YaHei Light"}, {"苹方-简", "PingFang SC"},
      {"思源宋体", "Source Han Serif"}, {"TimesRoman", "Times New Roman"},
      {"Courier", "Courier New"},     {"Unknown", "Unknown"},
  };
  // NSimSun, FangSong and some others have no width table, so the names are checked directly
  // rather than through widths. "Unknown" shows that a name without an alias comes back as it was.
  for (const auto& c : cases) EXPECT_EQ(normalize_font_name(c.name), c.canonical) << c.name;
}

TEST(FontWidthTest, ArithmeticOrderIsKeptToTheLastBit) {
  auto w = measure_char_widths("Arial", "A", 10.5);
  ASSERT_EQ(w.size(), 1u);
  // EXPECT_EQ compares doubles exactly. Multiplying by 6 and dividing by 6 again leaves a
  // difference in the last bit, and the next check fails if the formula is simplified to lose it.
  EXPECT_EQ(w[0], 5.775000000000001);
  EXPECT_NE(w[0], 5.775);
}

TEST(FontWidthTest, FamilyWithoutTableUsesSizeSquaredAndPrintsPerCharacter) {
  ::testing::internal::CaptureStdout();
  auto w = measure_char_widths("FangSong", "仿宋", 12.0);
  std::string out = ::testing::internal::GetCapturedStdout();
  // 12 * 12 / 6 = 24 for each of the two characters, and so two printed lines.
  EXPECT_THAT(w, ElementsAre(24.0, 24.0));
  EXPECT_EQ(out,
            "No font width table found for family name: FangSong\n"
            "No font width table found for family name: FangSong\n");
  // The line names the family as given, before normalisation.
  ::testing::internal::CaptureStdout();
  (void)measure_char_widths("仿宋", "a", 6.0);
  EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("family name: 仿宋\n"));
}

TEST(FontWidthTest, ClassEdges) {
  // Courier New is monospaced, wide characters included.
  EXPECT_THAT(measure_char_widths("Courier New", "中a", 10.0), ElementsAre(6.0, 6.0));
  // Tab, no-break space, a character outside the BMP and a bad byte all count
  // as one "other" character; full-width forms and hangul are wide.
  EXPECT_THAT(measure_char_widths("SimSun", "\t\u00A0\U0001F600\xFF", 10.0),
              ElementsAre(5.0, 5.0, 5.0, 5.0));
  // U+FF5E is the last full-width form in the wide range and U+FF5F lies just past it, hence 5
  // between the tens. U+3000 is a space but takes the wide 10, not the 2.5 of U+0020.
  EXPECT_THAT(measure_char_widths("SimSun", "\uFF01\uFF5E\uFF5F\uAC00\u3000", 10.0),
              ElementsAre(10.0, 10.0, 5.0, 10.0, 10.0));
  // No characters give no advances, not a single zero.
  EXPECT_TRUE(measure_char_widths("SimSun", "", 10.0).empty());
}

}  // namespace
}  // namespace ofd
