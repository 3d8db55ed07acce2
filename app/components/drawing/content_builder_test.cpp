/*
 * Checks the objects ContentBuilder makes field by field, and text also by drawing it. Identifiers
 * contain random UUID characters, so they are matched by pattern, with the counter's part spelled
 * out exactly. Numbering starts at 1000 on each new builder, so the order of calls within a test
 * decides which numbers it expects. The rendering test puts a text object into a one-page document
 * and measures the inked rows, which ties the point size and the baseline to what appears on the
 * page.
 */
#include "app/components/drawing/content_builder.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "ofd/render/font_width.h"
#include "ofd/render/testing/both_backends.h"

namespace app {
namespace {

// `std::regex_match` must match the whole string, so the patterns need no anchors and extra
// characters at either end fail.
bool matches(const std::string& text, const char* pattern) { return std::regex_match(text, std::regex(pattern)); }

TEST(ContentBuilderTest, IdentifiersCountUpFromAThousand) {
  ContentBuilder b = ContentBuilder::create(DrawStyle{});
  EXPECT_TRUE(matches(b.new_object_id("path"), "path_1000_[0-9a-f]{4}"));
  EXPECT_TRUE(matches(b.new_object_id("text"), "text_1001_[0-9a-f]{4}"));
  EXPECT_EQ(b.next_id, 1002u);
}

TEST(ContentBuilderTest, PathObjectCarriesTheStyleAndRelativeData) {
  DrawStyle style;
  style.fill_color = "#00FF00";
  style.dash_pattern = std::vector<double>{3, 1};
  ContentBuilder b = ContentBuilder::create(style);
  const std::vector<Point> points = {{10, 20}, {30, 50}};
  auto object = b.build_path_object(points, DrawTool::kRectangle, "#FF0000", style.fill_color, 0.75,
                                    ofd::Boundary{10, 20, 20, 30});
  ASSERT_TRUE(object.has_value());
  const auto* path = std::get_if<ofd::PathObject>(&object->value);
  ASSERT_NE(path, nullptr);
  EXPECT_TRUE(matches(path->id, "path_1000_[0-9a-f]{4}"));
  EXPECT_EQ(path->boundary, "10 20 20 30");
  // Each point less the box's origin: {10, 20} becomes 0 0 and {30, 50} becomes 20 30, the
  // opposite corners of the rectangle.
  EXPECT_EQ(path->abbreviated_data, "M 0 0 L 20 0 L 20 30 L 0 30 Z");
  EXPECT_EQ(path->fill, true);
  EXPECT_EQ(path->stroke, true);
  // The builder does not set the fill rule, the line cap and join, or the matrix, so they must
  // stay empty.
  EXPECT_FALSE(path->fill_rule.has_value());
  EXPECT_EQ(path->fill_color, ofd::ColorValue::create("#00FF00"));
  EXPECT_EQ(path->stroke_color, ofd::ColorValue::create("#FF0000"));
  EXPECT_EQ(path->line_width, 0.75);
  EXPECT_FALSE(path->line_cap.has_value());
  EXPECT_FALSE(path->line_join.has_value());
  EXPECT_EQ(path->miter_limit, 10.0);
  EXPECT_EQ(path->dash_offset, 0.0);
  EXPECT_EQ(path->dash_pattern, (std::vector<double>{3, 1}));
  EXPECT_FALSE(path->ctm.has_value());
}

TEST(ContentBuilderTest, PathObjectFallsBackToTheStyleForWidthAndBox) {
  ContentBuilder b = ContentBuilder::create(DrawStyle{});
  const std::vector<Point> points = {{1, 1}, {10, 20}};
  // A negative width is not a valid box: the points' box widened by twice
  // the style's width (3), clamped at 0.
  auto object = b.build_path_object(points, DrawTool::kLine, "#FF0000", std::nullopt, 0,
                                    ofd::Boundary{1, 1, -5, 19});
  ASSERT_TRUE(object.has_value());
  const auto& path = std::get<ofd::PathObject>(object->value);
  // The points' box is 9 by 19 at 1 1. The margin of 3 puts the corner at -2, clamped to 0, and
  // adds 6 to each side: 15 by 25.
  EXPECT_EQ(path.boundary, "0 0 15 25");
  EXPECT_EQ(path.abbreviated_data, "M 0 0 L 9 19");  // still relative to the given origin
  // The width passed was 0, so the default style's 1.5 is used.
  EXPECT_EQ(path.line_width, 1.5);
  // The flag follows the fill argument, which is absent here.
  EXPECT_EQ(path.fill, false);
  EXPECT_FALSE(path.fill_color.has_value());
}

TEST(ContentBuilderTest, NothingToBuildLeavesTheCounterOrNot) {
  ContentBuilder b = ContentBuilder::create(DrawStyle{});
  // Both calls return before they take an identifier, so the counter has not moved.
  EXPECT_FALSE(b.build_path_object({}, DrawTool::kLine, "#FF0000", std::nullopt, 1, {}));
  EXPECT_FALSE(b.build_image_object({}, {0, 0, 10, 10}, 0, "png"));
  EXPECT_EQ(b.next_id, 1000u);
  // An empty path text is found only after the identifier was taken.
  const std::vector<Point> points = {{0, 0}, {5, 5}};
  // There are points this time, so the call gets past the first check; it ends because kLink
  // yields no path data.
  EXPECT_FALSE(b.build_path_object(points, DrawTool::kLink, "#FF0000", std::nullopt, 1, {0, 0, 5, 5}));
  EXPECT_EQ(b.next_id, 1001u);
}

TEST(ContentBuilderTest, TextObjectSitsOnItsBaselineWithMeasuredAdvances) {
  DrawStyle style;
  style.bold = true;
  ContentBuilder b = ContentBuilder::create(style);
  const ofd::ContentObject object = b.build_text_object("Hi 你", {5, 6, 40, 20}, "SimSun", 12);  // pt
  const auto& text = std::get<ofd::TextObject>(object.value);
  EXPECT_TRUE(matches(text.id, "text_1000_[0-9a-f]{4}"));
  EXPECT_EQ(text.boundary, "5 6 40 20");
  EXPECT_EQ(text.hscale, "1.0");
  EXPECT_TRUE(matches(text.font.font_id, "font_[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}"));
  EXPECT_EQ(text.font.font_name, "SimSun");
  // 12 * 25.4 / 72 = 4.23333..., written with four decimals.
  EXPECT_EQ(text.font.size, "4.2333");  // mm
  EXPECT_EQ(text.font.char_set, "unicode");
  EXPECT_EQ(text.font.bold, true);
  EXPECT_EQ(text.font.italic, false);
  // The default style has no fill colour, so neither the font nor the object gets one, although
  // the object's fill flag is still set.
  EXPECT_FALSE(text.font.font_color.has_value());
  ASSERT_EQ(text.text_codes.size(), 1u);
  const ofd::TextCode& code = text.text_codes[0];
  EXPECT_EQ(code.text, "Hi 你");
  EXPECT_EQ(code.x, 2.0);
  // The comparison is at double precision and uses 4.2333, not the unrounded 4.23333..., so the
  // conversion itself has to round to four decimals and not just the written size.
  EXPECT_DOUBLE_EQ(code.y.value_or(0), 20 - 0.8 * 4.2333);
  ASSERT_TRUE(code.delta_x.has_value());
  EXPECT_EQ(code.delta_x->values, ofd::measure_char_widths("SimSun", "Hi 你", 4.2333));
  // One advance per character, not per byte: the text has four characters but six bytes in UTF-8.
  EXPECT_EQ(code.delta_x->values.size(), 4u);
  EXPECT_EQ(text.alpha, 255.0);  // opaque
  EXPECT_FALSE(text.fill_color.has_value());
  EXPECT_EQ(text.stroke_color, ofd::ColorValue::create("#FF0000"));
  EXPECT_EQ(text.fill, true);
  EXPECT_EQ(text.word_wrap, false);
  EXPECT_EQ(text.direction, ofd::TextDirection::kHorizontal);
  EXPECT_FALSE(text.ctm.has_value());

  const auto empty = std::get<ofd::TextObject>(b.build_text_object("", {0, 0, 4, 3}, "SimSun", 12).value);
  ASSERT_EQ(empty.text_codes.size(), 1u);
  EXPECT_EQ(empty.text_codes[0].text, "");
  EXPECT_FALSE(empty.text_codes[0].delta_x.has_value());
}

// The style's sizes are points: inserted text is as tall on the page as the
// same size in any word processor, its glyphs standing on the baseline the
// builder gives. The object is drawn as the add-object command leaves it,
// its font registered by family.
TEST(ContentBuilderTest, TextSizesArePointsOnThePage) {
  struct Case {
    double points;
    const char* size;  // the Size written, mm
  };
  // Points times 25.4 / 72: 8 pt gives 2.8222 mm, and 72 pt is one inch.
  const Case cases[] = {{8, "2.8222"}, {12, "4.2333"}, {72, "25.4"}};
  // Tall enough for the largest case: at 72 pt the baseline is at 2 + 45 - 20.32 = 26.68 mm, and
  // the capitals above it still fit on the page.
  const ofd::Boundary box{5, 2, 90, 45};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    ContentBuilder b = ContentBuilder::create(DrawStyle{});
    ofd::ContentObject object = b.build_text_object("HHH", box, DrawStyle{}.font_family, c.points);
    auto& text = std::get<ofd::TextObject>(object.value);
    EXPECT_EQ(text.font.size, c.size);
    const double size_mm = c.points * 25.4 / 72;
    // The builder measures at the rounded size and this line at the exact one, hence the small
    // tolerance.
    EXPECT_NEAR(text.text_codes[0].delta_x->values.at(0),
                ofd::measure_char_widths(DrawStyle{}.font_family, "H", size_mm).at(0), 1e-3);

    ofd::OfdDocument doc = ofd::testing::one_page_document("");
    // Does the registering by hand: the family name goes on the document's first font, and the
    // text then refers to identifier 1 in place of the builder's random one.
    doc.public_res->fonts->fonts.front().font_name = text.font.font_name.value_or("");
    text.font.font_id = "1";
    // `text` refers into `object`, so the font identifier has to be changed before this move, and
    // `text` is not read after it.
    doc.document.pages.loaded_pages[0].content->layers[0].objects.push_back(std::move(object));
    ofd::testing::RenderedPage page;
    ofd::testing::render_both(doc, 0, page, "inserted text");

    // Rows of the raster page (a quarter millimetre each) that the glyphs ink.
    const double step = 1 / ofd::testing::kPixelsPerMm;
    // -1 means no inked row yet. `top` keeps the first one found, while `bottom` moves on to the
    // lower edge of the latest.
    double top = -1, bottom = -1;
    for (double y = 0; y < 50; y += step) {
      if (page.dark_pixels(0, y, 100, y + step) == 0) continue;
      if (top < 0) top = y;
      bottom = y + step;
    }
    ASSERT_GE(top, 0) << "no glyph drawn";
    // A capital stands about 0.7 of the size tall, on the baseline.
    const double cap = bottom - top;
    // The limits leave room for differences between fonts but still catch a size in the wrong
    // unit: points taken as millimetres would make the letters about 2.8 times too tall.
    EXPECT_GT(cap, 0.55 * size_mm);
    EXPECT_LT(cap, 0.9 * size_mm);
    // H has no descender, so the lowest inked row marks the baseline. For 12 pt it is expected at
    // 47 - 3.39 = 43.61 mm.
    EXPECT_NEAR(bottom, box.y + box.height - 0.8 * size_mm, 0.5);
  }
}

TEST(ContentBuilderTest, ImagesShareAResourcePerBuilderByContent) {
  // The builder does not decode images, so a few bytes are enough; the two differ only in the last
  // one.
  const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 1, 2, 3};
  const std::vector<std::uint8_t> other = {0x89, 'P', 'N', 'G', 1, 2, 4};
  ContentBuilder b = ContentBuilder::create(DrawStyle{});
  auto first = std::get<ofd::ImageObject>(b.build_image_object(png, {1, 2, 30, 40}, 0, "png")->value);
  EXPECT_TRUE(matches(first.id, "image_1000_[0-9a-f]{4}"));
  // The object took 1000 first, so the resource carries the next number.
  EXPECT_TRUE(matches(first.resource_id, "img_res_1001_[0-9a-f]{4}"));
  EXPECT_EQ(first.boundary, "1 2 30 40");
  ASSERT_TRUE(first.ctm.has_value());
  EXPECT_EQ(first.ctm->to_string(), "30 0 0 40 0 0");
  EXPECT_EQ(first.opacity, 1.0);
  // The bytes go into `image_base64` unencoded, and `image_data` keeps its default.
  EXPECT_EQ(first.image_data, ofd::ImageData{});
  EXPECT_EQ(first.image_base64, std::string(png.begin(), png.end()));
  EXPECT_TRUE(matches(first.image_name, "[0-9a-f-]{36}\\.png"));

  // A different box does not matter: the resource is looked up by the bytes alone.
  auto again = std::get<ofd::ImageObject>(b.build_image_object(png, {0, 0, 1, 1}, 0, "png")->value);
  EXPECT_EQ(again.resource_id, first.resource_id);
  auto different = std::get<ofd::ImageObject>(b.build_image_object(other, {0, 0, 1, 1}, 0, "png")->value);
  EXPECT_NE(different.resource_id, first.resource_id);

  // A new builder starts with an empty resource map, so the same bytes get a new resource. Both
  // resource identifiers carry the number 1001, and the UUID part tells them apart.
  ContentBuilder fresh = ContentBuilder::create(DrawStyle{});
  auto elsewhere = std::get<ofd::ImageObject>(fresh.build_image_object(png, {0, 0, 1, 1}, 0, "")->value);
  EXPECT_NE(elsewhere.resource_id, first.resource_id);
  EXPECT_TRUE(elsewhere.image_name.ends_with("."));  // no extension given
}

}  // namespace
}  // namespace app
