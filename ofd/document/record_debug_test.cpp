/*
 * Pins the text that debug_form gives for boundaries, annotations and image objects. Each test
 * builds a record in memory, formats it and compares either the whole string or telling fragments
 * of it, so a change in field order, number style, escaping or enum names fails here.
 */
#include "ofd/document/record_debug.h"

#include <gtest/gtest.h>

namespace ofd {
namespace {

TEST(RecordDebug, BoundaryNumbersInShortestFormOrExponent) {
  EXPECT_EQ(debug_form(Boundary{0, 0.5, 10, 20}),
            "Boundary { x: 0.0, y: 0.5, width: 10.0, height: 20.0 }");
  // Very small and very large numbers switch to an exponent without a decimal point, while 0.0001
  // is still written out in plain decimals.
  EXPECT_EQ(debug_form(Boundary{0, 0.00001, 1e20, 0.0001}),
            "Boundary { x: 0.0, y: 1e-5, width: 1e20, height: 0.0001 }");
}

TEST(RecordDebug, AnnotationNestsItsPartsOnOneLine) {
  Annotation a;
  a.id = "17";
  a.annot_type = "Link";
  a.subtype = "URI";
  // The newline and the quotes must come out escaped, and the Chinese characters as they are.
  a.remark = "第一行\n\"二\"";
  a.read_only = true;
  a.parameters.parameters.push_back({"URI", std::string("http://x")});
  // A parameter without a value prints None, which keeps it apart from one whose value is an empty
  // string.
  a.parameters.parameters.push_back({"Empty", std::nullopt});
  EXPECT_EQ(debug_form(a),
            "Annotation { id: \"17\", annot_type: \"Link\", subtype: \"URI\", creator: None, "
            "last_mod_date: None, read_only: Some(true), no_rotate: None, "
            "remark: Some(\"第一行\\n\\\"二\\\"\"), parameters: Parameters { parameters: "
            "[Parameter { name: \"URI\", value: Some(\"http://x\") }, Parameter { name: \"Empty\", "
            "value: None }] }, appearance: None }");

  a.appearance.emplace();
  a.appearance->boundary = "1 2 3 4";
  PathObject path;
  path.id = "p";
  path.line_width = 0.5;
  path.line_cap = LineCap::kRound;
  a.appearance->path_object = path;
  const std::string form = debug_form(a);
  // The fragment stops after line_cap, so the later fields of the path are not pinned. Unset
  // strings print as "" and unset optionals as None.
  EXPECT_NE(form.find("appearance: Some(Appearance { boundary: \"1 2 3 4\", text_object: None, "
                      "path_object: Some(PathObject { id: \"p\", boundary: \"\", abbreviated_data: \"\", "
                      "fill: None, stroke: None, fill_rule: None, fill_color: None, stroke_color: None, "
                      "line_width: Some(0.5), line_cap: Some(Round), "),
            std::string::npos)
      << form;
  EXPECT_EQ(form.find('\n'), std::string::npos);
}

TEST(RecordDebug, ImageObjectFormNamesEnumsAndBytes) {
  ImageObject image;
  image.id = "i";
  image.blend_mode = BlendMode::kMultiply;
  image.image_data.format = ImageFormat::kPng;
  // The length is given explicitly. Bytes print as unsigned decimals, so 0xff must read 255 and
  // not -1.
  image.image_base64 = std::string("\x01\xff", 2);
  const std::string form = debug_form(image);
  EXPECT_NE(form.find("format: Some(Png)"), std::string::npos) << form;
  EXPECT_NE(form.find("blend_mode: Some(Multiply)"), std::string::npos) << form;
  EXPECT_NE(form.find("image_base64: Some([1, 255])"), std::string::npos) << form;
  EXPECT_NE(form.find("x_resolution: Some(72.0)"), std::string::npos) << form;
}

}  // namespace
}  // namespace ofd
