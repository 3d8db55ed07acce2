/*
 * Checks the value mappings through whole documents, with a small record that holds a matrix, a
 * ColorValue and a Color, all optional. One test reads, writes and reads again, comparing the
 * exact text; the other compares complete error messages for malformed input.
 */
#include "ofd/xml/internal/type_mappings.h"

#include <gtest/gtest.h>

namespace ofd::xml {
namespace {

struct Holder {
  std::optional<Matrix> ctm;
  std::optional<ColorValue> fill;
  std::optional<Color> background;
  bool operator==(const Holder&) const = default;
};

}  // namespace

template <>
struct Mapping<Holder> {
  static void fields(Fields<Holder>& f) {
    f.attr("@CTM", &Holder::ctm);
    f.child("FillColor", &Holder::fill);
    f.child("Background", &Holder::background);
  }
};

namespace {

TEST(TypeMappings, RoundTrip) {
  auto h = read_document<Holder>(
      "<H CTM=' 1 0  0 1.0 10 20'><FillColor Value='255 0 0' Other='x'><Sub/></FillColor>"
      "<Background><alpha>0.5</alpha><space>CMYK</space><components>1</components>"
      "<components>0</components><components>0</components><components>0.25</components>"
      "</Background></H>");
  ASSERT_TRUE(h.has_value()) << h.error();
  // The matrix gives back its text as read, with the leading space, the double space and "1.0"
  // unchanged.
  EXPECT_EQ(h->ctm->to_string(), " 1 0  0 1.0 10 20");
  EXPECT_EQ(h->fill->value, "255 0 0");
  EXPECT_EQ(h->background, (Color{ColorSpaceType::kCmyk, {1, 0, 0, 0.25}, 0.5}));
  const std::string text = *write_element(*h, "H");
  // FillColor gives back the attribute and child it has no field for. Background was read with
  // alpha first but comes out as space, components, alpha, the order in which its mapping lists
  // the fields.
  EXPECT_EQ(text,
            "<H CTM=\" 1 0  0 1.0 10 20\"><FillColor Value=\"255 0 0\" Other=\"x\"><Sub/></FillColor><Background>"
            "<space>CMYK</space><components>1</components><components>0</components>"
            "<components>0</components><components>0.25</components><alpha>0.5</alpha>"
            "</Background></H>");
  EXPECT_EQ(*read_document<Holder>(text), *h);
  // A kept value written between single quotes may hold a double quote.
  auto quoted = read_document<Holder>("<H><FillColor Value='1 2 3' Other='say \"hi\" &amp; go'/></H>");
  ASSERT_TRUE(quoted.has_value()) << quoted.error();
  const std::string quoted_text = *write_element(*quoted, "H");
  EXPECT_EQ(quoted_text, "<H><FillColor Value=\"1 2 3\" Other=\"say &quot;hi&quot; &amp; go\"/></H>");
  // Writing must settle after one pass: the &quot; and &amp; now in the text come out the same
  // again, not escaped a second time.
  EXPECT_EQ(*write_element(*read_document<Holder>(quoted_text), "H"), quoted_text);
  // The colour space of a ColorValue never reaches the XML.
  Holder spaced;
  // The value read back equals one created from "1" alone, so "Gray" was lost on the way.
  spaced.fill = ColorValue::create("1").with_color_space("Gray");
  auto back = read_document<Holder>(*write_element(spaced, "H"));
  EXPECT_EQ(back->fill, ColorValue::create("1"));
  EXPECT_EQ(*write_element(Holder{}, "H"), "<H/>");
}

TEST(TypeMappings, Failures) {
  struct Case {
    const char* xml;
    const char* message;
  };
  // Each message shows which check stops the read. Five matrix numbers fail on the count, while "1
  // 0 0 1 0 x" has six tokens and fails on the last. Value and a:Value count as the same field, as
  // prefixes are ignored. Components on both sides of alpha still go into one list, hence length
  // 2. One component holding "1 2" is read as a single number, not as a list.
  const Case cases[] = {
      {"<H CTM='1 0 0 1 0'/>", "矩阵需要6个数值"},
      {"<H CTM='1 0 0 1 0 x'/>", "解析矩阵元素失败: invalid float literal"},
      {"<H><FillColor/></H>", "missing field `@Value`"},
      {"<H><FillColor Value='1' a:Value='2'/></H>", "duplicate field `@Value`"},
      {"<H><Background><space>rgb</space><components>1</components><components>0</components>"
       "<components>0</components><components>0</components><alpha>1</alpha></Background></H>",
       "unknown variant `rgb`, expected one of `RGB`, `RGBA`, `CMYK`, `Gray`, `HSL`, `HSV`, "
       "`Lab`, `Named`"},
      {"<H><Background><space>RGB</space><components>1</components><components>0</components>"
       "<components>0</components><alpha>1</alpha></Background></H>",
       "invalid length 3, expected 4 components"},
      {"<H><Background><space>RGB</space><components>1</components><alpha>1</alpha>"
       "<components>0</components></Background></H>",
       "invalid length 2, expected 4 components"},
      {"<H><Background><components>1</components><alpha>1</alpha></Background></H>",
       "missing field `space`"},
      {"<H><Background><space>RGB</space><alpha>1</alpha></Background></H>",
       "missing field `components`"},
      {"<H><Background><space>RGB</space><components>1 2</components></Background></H>",
       "invalid float literal"},
  };
  for (const auto& c : cases) {
    auto h = read_document<Holder>(c.xml);
    // Must be an ASSERT: error() may not be called on a result that holds a value.
    ASSERT_FALSE(h.has_value()) << c.xml;
    EXPECT_EQ(h.error(), c.message) << c.xml;
  }
}

}  // namespace
}  // namespace ofd::xml
