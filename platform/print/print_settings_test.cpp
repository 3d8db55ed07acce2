/*
 * Pins the default settings and the mapping of paper sizes and orientations to millimetres, CSS
 * words and option values. The paper cases run through the three forward lookups together, and a
 * separate test reads option values back.
 */
#include "platform/print/print_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(PrintSettingsTest, DefaultsPrintTheCurrentPageOnA4PortraitWith20mmMargins) {
  PrintSettings s;
  EXPECT_EQ(s.paper_size, PaperSize{});
  EXPECT_EQ(s.paper_size.kind, PaperSize::Kind::kA4);
  EXPECT_EQ(s.orientation, Orientation::kPortrait);
  EXPECT_EQ(s.margin_top, 20.0);
  EXPECT_EQ(s.margin_bottom, 20.0);
  EXPECT_EQ(s.margin_left, 20.0);
  EXPECT_EQ(s.margin_right, 20.0);
  EXPECT_EQ(s.scale, 1.0);
  EXPECT_EQ(s.copies, 1u);
  EXPECT_EQ(s.page_range.kind, PageRange::Kind::kCurrent);
}

TEST(PrintSettingsTest, PaperSizesMapToMillimetresCssWordsAndOptionValues) {
  struct Case {
    PaperSize size;
    double width, height;
    std::string css, option;
  };
  // The custom row is the one where the two words differ: the CSS page rule gets "auto" while the
  // dialog option reads "Custom".
  const Case cases[] = {
      {PaperSize{PaperSize::Kind::kA4}, 210, 297, "A4", "A4"},
      {PaperSize{PaperSize::Kind::kA3}, 297, 420, "A3", "A3"},
      {PaperSize{PaperSize::Kind::kA5}, 148, 210, "A5", "A5"},
      {PaperSize{PaperSize::Kind::kLetter}, 215.9, 279.4, "Letter", "Letter"},
      {PaperSize{PaperSize::Kind::kLegal}, 215.9, 355.6, "Legal", "Legal"},
      {PaperSize::custom(100.0, 150.0), 100, 150, "auto", "Custom"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    // Exact comparison of doubles is fine here, as the values are copied from equal literals
    // without arithmetic.
    EXPECT_EQ(paper_dimensions(c.size).width, c.width);
    EXPECT_EQ(paper_dimensions(c.size).height, c.height);
    EXPECT_EQ(css_page_size(c.size), c.css);
    EXPECT_EQ(paper_option_value(c.size), c.option);
  }
}

TEST(PrintSettingsTest, OptionValuesReadBackExactlyAndEverythingElseIsA4) {
  EXPECT_EQ(paper_size_from_option("A3").kind, PaperSize::Kind::kA3);
  EXPECT_EQ(paper_size_from_option("A5").kind, PaperSize::Kind::kA5);
  EXPECT_EQ(paper_size_from_option("Letter").kind, PaperSize::Kind::kLetter);
  EXPECT_EQ(paper_size_from_option("Legal").kind, PaperSize::Kind::kLegal);
  // "A4" sits among the fallbacks because its own size equals the default. "a4" and "A4 " show
  // that case is not folded and blanks are not trimmed.
  for (const char* other : {"A4", "Custom", "a4", "LETTER", "", "A4 "}) {
    EXPECT_EQ(paper_size_from_option(other), PaperSize{}) << other;
  }
}

TEST(PrintSettingsTest, OrientationWords) {
  EXPECT_EQ(css_orientation(Orientation::kPortrait), "portrait");
  EXPECT_EQ(css_orientation(Orientation::kLandscape), "landscape");
}

}  // namespace
}  // namespace platform
