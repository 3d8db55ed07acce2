/*
 * Checks font matching, @ID numbering, media additions and the inheritance of drawing parameters
 * on small Res values built in memory. The helpers font, param and with_params make the records,
 * and each test states the @IDs, colours or widths that the tables must then give.
 */
#include "ofd/document/resource_tables.h"

#include <gtest/gtest.h>

namespace ofd {
namespace {

RFont font(std::string id, std::string family, std::string name) {
  RFont f;
  f.id = std::move(id);
  f.family_name = std::move(family);
  f.font_name = std::move(name);
  return f;
}

// Builds a parameter whose fill, when `fill_space` is given, is red in that colour space. The
// stroke colour is never set, so stroke lookups on these records find nothing.
DrawParam param(std::uint32_t id, std::optional<std::uint32_t> relative,
                std::optional<float> width = std::nullopt,
                std::optional<std::string> fill_space = std::nullopt) {
  DrawParam p;
  p.id = id;
  p.relative = relative;
  p.line_width = width;
  if (fill_space) {
    ParamColor c;
    c.value = "255 0 0";
    c.color_space = *fill_space;
    p.fill_color = c;
  }
  return p;
}

// Lists one colour space, "cs1", so a colour that names any other @ID counts as unlisted.
Res with_params(std::vector<DrawParam> params) {
  Res res;
  res.color_spaces.emplace();
  ColorSpace cs;
  cs.type = "RGB";
  cs.id = "cs1";
  res.color_spaces->color_spaces.push_back(cs);
  res.draw_params.emplace();
  res.draw_params->draw_params = std::move(params);
  return res;
}

TEST(FontTable, MatchByFamilyAndNameAndNextIds) {
  Res res;
  EXPECT_FALSE(font_id_for(res, "SimSun", "SimSun").has_value());
  EXPECT_EQ(next_font_id(res), "1");
  EXPECT_EQ(add_font(res, "SimSun", "SimSun", "", std::nullopt), "1");
  ASSERT_TRUE(res.fonts.has_value());
  // The metrics carry the family name, which shows that they were made before add_font moved the
  // string away.
  EXPECT_EQ(res.fonts->fonts[0].metrics.name, "SimSun");

  Res kai;
  kai.fonts.emplace();
  kai.fonts->fonts.push_back(font("7", "KaiTi", "KaiTi"));
  // A font is only the one asked for when both names match; any other
  // would draw the typed text with the wrong (or missing) glyphs.
  EXPECT_EQ(font_id_for(kai, "KaiTi", "KaiTi"), "7");
  EXPECT_EQ(add_font(kai, "KaiTi", "KaiTi", "", std::nullopt), "7");
  EXPECT_EQ(kai.fonts->fonts.size(), 1u);
  EXPECT_FALSE(font_id_for(kai, "SimSun", "SimSun").has_value());
  EXPECT_FALSE(font_id_for(kai, "KaiTi", "楷体").has_value());
  // The table holds one entry, so numbering tries 2 and takes it, although the existing @ID 7 is
  // higher.
  EXPECT_EQ(add_font(kai, "SimSun", "SimSun", "", std::nullopt), "2");
  ASSERT_EQ(kai.fonts->fonts.size(), 2u);
  EXPECT_EQ(kai.fonts->fonts[1].family_name, "SimSun");
  EXPECT_EQ(font_id_for(kai, "SimSun", "SimSun"), "2");

  // {"2", "3"} starts at 3, which is used, and so gives 4; {"5"} starts at 2, which is free. A
  // table that is present but empty gives "1", just like an absent one.
  const struct {
    std::vector<std::string> ids;
    const char* next;
  } cases[] = {{{"1", "2"}, "3"}, {{"2", "3"}, "4"}, {{"5"}, "2"}, {{}, "1"}};
  for (const auto& c : cases) {
    Res r;
    r.fonts.emplace();
    for (const auto& id : c.ids) r.fonts->fonts.push_back(font(id, "f", "f"));
    EXPECT_EQ(next_font_id(r), c.next);
  }
}

TEST(MediaTable, AddsWithoutDeduplication) {
  Res res;
  EXPECT_EQ(add_multimedia(res, "png", "a.png", {1, 2}), "1");
  // The same path and bytes still make a second entry.
  EXPECT_EQ(add_multimedia(res, "png", "a.png", {1, 2}), "2");
  ASSERT_NE(find_multimedia(res, "2"), nullptr);
  EXPECT_EQ(find_multimedia(res, "2")->type, "Image");
  EXPECT_EQ(find_multimedia(res, "3"), nullptr);
}

TEST(DrawParamResolution, InheritsThroughRelative) {
  // Parameter 1 has its own width and a listed fill; 2 has nothing and inherits from 1; 3 names an
  // unlisted space and also has 1 as parent; 4 has neither values nor a parent.
  const Res res = with_params({param(1, std::nullopt, 0.35f, "cs1"), param(2, 1u),
                               param(3, 1u, std::nullopt, "unknown"), param(4, std::nullopt)});
  const auto fill = resolve_fill_color(res, 2);
  ASSERT_TRUE(fill.has_value());
  EXPECT_EQ(fill->to_css(), "#FF0000");
  EXPECT_TRUE(resolve_fill_color(res, 3).has_value());  // unlisted space falls back to @Relative
  EXPECT_FALSE(resolve_fill_color(res, 4).has_value());
  EXPECT_FALSE(resolve_stroke_color(res, 2).has_value());
  // No parameter has @ID 99, so the walk finds nothing to start from.
  EXPECT_FALSE(resolve_fill_color(res, 99).has_value());
  // The width is stored as a float, so the expected value is 0.35f widened to double, which
  // differs from the literal 0.35.
  EXPECT_EQ(resolve_line_width(res, 2), static_cast<double>(0.35f));
  EXPECT_EQ(resolve_line_width(res, 4), 0.2);
  EXPECT_EQ(resolve_line_width(Res{}, 1), 0.2);
}

TEST(DrawParamResolution, RelativeCycleEnds) {
  // Two kinds of loop: 1 leads to 2, 3 and back to 1, while 4 is its own parent. Each call must
  // return instead of walking forever.
  const Res res = with_params({param(1, 2u), param(2, 3u), param(3, 1u), param(4, 4u)});
  EXPECT_FALSE(resolve_fill_color(res, 1).has_value());
  EXPECT_FALSE(resolve_stroke_color(res, 4).has_value());
  EXPECT_EQ(resolve_line_width(res, 1), 0.2);
  EXPECT_EQ(resolve_line_width(res, 4), 0.2);
}

}  // namespace
}  // namespace ofd
