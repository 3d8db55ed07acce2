/*
 * Checks the default drawing parameters, their exact debug text and the text of fields set to
 * other values, then that a copy shares its font bytes. The defaults are compared as one whole
 * string, so a change in field order or number format shows up; the changed values are looked for
 * piece by piece.
 */
#include "ofd/render/draw_params.h"

#include <gtest/gtest.h>

#include <memory>

namespace ofd {
namespace {

TEST(DrawParamsTest, DefaultsAndDebugForm) {
  const DrawParams d;
  EXPECT_FALSE(d.fill_color);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(d.stroke_color, (Color{ColorSpaceType::kRgb, {0, 0, 0, 0}, 1}));
  EXPECT_EQ(d.stroke_width, 0.353);  // the format's default line width
  EXPECT_EQ(d.font_name, "宋体");
  EXPECT_EQ(d.font_size, "3.0");
  EXPECT_EQ(debug_string(d),
            "DrawParams { fill_color: None, stroke_color: Some(" + d.stroke_color->debug_string() +
                "), stroke_width: 0.353, line_cap: Butt, line_join: Miter, miter_limit: 4.0, dash_pattern: None, "
                "dash_offset: 0.0, font_name: \"宋体\", font_size: \"3.0\", opacity: 1.0, blend_mode: Normal, "
                "fill_rule: NonZero, mime_type: None, font_data: None }");
  DrawParams p;
  // A whole number and a fraction together: 2 must print as "2.0" and 0.5 as it is.
  p.dash_pattern = std::vector<double>{2, 0.5};
  // The quote inside the name must come out escaped, or the printed text would seem to end early.
  p.font_name = "a\"b";
  p.mime_type = "font/ttf";
  // 255 does not fit a signed char, so this also shows that bytes print as unsigned numbers.
  p.font_data = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 255});
  p.blend_mode = BlendMode::kColorDodge;
  p.fill_rule = FillRule::kEvenOdd;
  p.line_cap = LineCap::kSquare;
  p.line_join = LineJoin::kBevel;
  const std::string text = debug_string(p);
  for (const char* piece : {"dash_pattern: Some([2.0, 0.5])", "font_name: \"a\\\"b\"", "mime_type: Some(\"font/ttf\")",
                            "font_data: Some([1, 255])", "blend_mode: ColorDodge", "fill_rule: EvenOdd",
                            "line_cap: Square", "line_join: Bevel"}) {
    EXPECT_NE(text.find(piece), std::string::npos) << piece << " in " << text;
  }
  // A copy shares the font bytes, which nobody can change, instead of
  // copying a whole font file.
  DrawParams copy = p;
  // Compares addresses, not contents: equal bytes in a second buffer would fail.
  EXPECT_EQ(copy.font_data.get(), p.font_data.get());
}

}  // namespace
}  // namespace ofd
