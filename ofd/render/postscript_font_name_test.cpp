/*
 * Runs a table of font names through postscript_font_name and compares family, bold and italic
 * together, with rows for names that must give no result.
 */
#include "ofd/render/postscript_font_name.h"

#include <gtest/gtest.h>

#include <optional>

namespace ofd {
namespace {

TEST(PostScriptFontNameTest, NamesGiveTheirFamilyAndStyle) {
  struct Case {
    const char* name;
    // An empty optional means the name must be rejected, which differs from a result with both
    // flags false: "ArialMT" still yields the family "Arial".
    std::optional<PostScriptFontName> want;
  } cases[] = {
      {"CourierNewPSMT", PostScriptFontName{"Courier New", false, false}},
      {"TimesNewRomanPSMT", PostScriptFontName{"Times New Roman", false, false}},
      {"ArialMT", PostScriptFontName{"Arial", false, false}},
      {"Arial-BoldMT", PostScriptFontName{"Arial", true, false}},
      {"Arial-ItalicMT", PostScriptFontName{"Arial", false, true}},
      {"TimesNewRomanPS-BoldItalicMT", PostScriptFontName{"Times New Roman", true, true}},
      {"Arial,Bold", PostScriptFontName{"Arial", true, false}},
      {"Helvetica-Oblique", PostScriptFontName{"Helvetica", false, true}},
      {"Arial-Black", PostScriptFontName{"Arial", true, false}},
      {"STSong-Light", PostScriptFontName{"STSong", false, false}},
      {"Courier New,Regular", PostScriptFontName{"Courier New", false, false}},
      // Names without these forms are families as they stand.
      {"Courier New", std::nullopt},
      {"SimSun", std::nullopt},
      {"宋体", std::nullopt},
      {"", std::nullopt},
      // Nothing but a suffix or a style leaves no family.
      {"MT", std::nullopt},
      {"-Bold", std::nullopt},
  };
  for (const Case& c : cases) {
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the streamed
    // name tells which row failed, since all share this line.
    EXPECT_EQ(postscript_font_name(c.name), c.want) << c.name;
  }
}

}  // namespace
}  // namespace ofd
