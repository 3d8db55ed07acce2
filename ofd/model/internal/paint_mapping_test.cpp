/*
 * Reads small XML texts into a holder record, writes them again and compares, to pin down how
 * matrices, colours and paints map in both directions. The TypeMappings tests compare exact output
 * and exact error messages. The PaintMappings tests compare whole elements with `xml_difference`
 * and then look into the records, because a round trip alone cannot tell a value that was read
 * from one merely kept as text. Reads that may report kept content run with stderr captured.
 */
#include "ofd/model/internal/paint_mapping.h"

#include <gtest/gtest.h>

#include <string>

#include "ofd/xml/testing/xml_compare.h"

namespace ofd::xml {
namespace {

// All members are optional, so that a case need only spell out the element it is about. The
// defaulted comparison lets a record be checked against its own reading back.
struct Holder {
  std::optional<Matrix> ctm;
  std::optional<ColorValue> fill;
  std::optional<Color> background;
  bool operator==(const Holder&) const = default;
};

}  // namespace

// A specialization must stand in a namespace that encloses its template, so the unnamed namespace
// is closed before it and opened again after it. It must also come before the first
// `read_document<Holder>`.
template <>
struct Mapping<Holder> {
  static void fields(Fields<Holder>& f) {
    // Not lenient here, unlike the @CTM of a pattern: a bad matrix fails the whole document, which
    // the cases in Failures rely on.
    f.attr("@CTM", &Holder::ctm);
    f.child("FillColor", &Holder::fill);
    f.child("Background", &Holder::background);
  }
};

namespace {

// Covers both kinds of fidelity: the matrix text and unknown content come back as written, while
// Background comes back in a fixed order of its own.
TEST(TypeMappings, RoundTrip) {
  auto h = read_document<Holder>(
      "<H CTM=' 1 0  0 1.0 10 20'><FillColor Value='255 0 0' Other='x'><Sub/></FillColor>"
      "<Background><alpha>0.5</alpha><space>CMYK</space><components>1</components>"
      "<components>0</components><components>0</components><components>0.25</components>"
      "</Background></H>");
  ASSERT_TRUE(h.has_value()) << h.error();
  // The matrix gives back its source text, so the leading space, the double space and "1.0" all
  // survive.
  EXPECT_EQ(h->ctm->to_string(), " 1 0  0 1.0 10 20");
  EXPECT_EQ(h->fill->value, "255 0 0");
  EXPECT_EQ(h->background, (Color{ColorSpaceType::kCmyk, {1, 0, 0, 0.25}, 0.5}));
  const std::string text = *write_element(*h, "H");
  // Background went in with alpha first and comes out as space, components, alpha. The output
  // therefore differs from the input, and the next check compares records instead of texts.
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
  // Attributes are written between double quotes, so the quotes inside the kept value must come
  // out escaped.
  EXPECT_EQ(quoted_text, "<H><FillColor Value=\"1 2 3\" Other=\"say &quot;hi&quot; &amp; go\"/></H>");
  // Writing has to settle after one pass: reading this output and writing it again must change
  // nothing.
  EXPECT_EQ(*write_element(*read_document<Holder>(quoted_text), "H"), quoted_text);
  // The colour space of a ColorValue never reaches the XML.
  Holder spaced;
  spaced.fill = ColorValue::create("1").with_color_space("Gray");
  auto back = read_document<Holder>(*write_element(spaced, "H"));
  EXPECT_EQ(back->fill, ColorValue::create("1"));
  // Empty members leave no trace, neither an empty attribute nor an empty child.
  EXPECT_EQ(*write_element(Holder{}, "H"), "<H/>");
}

TEST(TypeMappings, Failures) {
  struct Case {
    const char* xml;
    const char* message;
  };
  // Messages are compared in full, so rewording one breaks its case. Some pairs show a border:
  // five matrix numbers fail on the count, a bad sixth on the number. `a:Value` collides with
  // `Value` because the prefix does not count. RGB needs four components like any other space
  // here, components parted by alpha are still counted together (hence length 2), and "1 2" in one
  // element is one bad number, not two components.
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
    // Must stop the test here, since `error()` may only be asked of a result that holds no value.
    ASSERT_FALSE(h.has_value()) << c.xml;
    EXPECT_EQ(h.error(), c.message) << c.xml;
  }
}

// Every kind of paint a colour may hold reads into its record and writes
// back as read, with or without a stand-in @Value, what the record does not
// hold (unknown attributes and children, values that do not read) kept in
// its place.
TEST(PaintMappings, PaintsReadIntoRecordsAndWriteBackAsRead) {
  // One text for each kind of paint, most with something the record cannot hold: a second Color
  // and Position='x' in the first, Y='wide' in the third, an Extra child in the fourth,
  // ReflectMethod='Diagonal' in the fifth. The second and third leave out @Value.
  const std::string cases[] = {
      "<H><FillColor Value='0 0 0'><AxialShd ID='7' MapType='Repeat' MapUnit='15' Extend='2' StartPoint='0 1.5' "
      "EndPoint='180 0'><Segment Position='0'><Color Value='0 255 0'/></Segment><Segment><Color Value='255 0 0' "
      "Alpha='128'/><Color Value='1 2 3'/></Segment><Segment Position='x'><Color/></Segment></AxialShd></FillColor></H>",
      "<H><FillColor Alpha='51'><RadialShd MapType='Reflect' Eccentricity='0.5' Angle='30' StartPoint='1 2' "
      "StartRadius='3' EndPoint='4 5' EndRadius='60' Extend='1'><Segment><Color Value='0 0 0'/></Segment>"
      "</RadialShd></FillColor></H>",
      "<H><FillColor><GouraudShd Extend='1'><Point X='0' Y='0' EdgeFlag='0'><Color Value='255 0 0'/></Point>"
      "<Point X='10' Y='0'><Color Value='0 255 0'/></Point><Point X='0' Y='wide'><Color Value='0 0 255'/></Point>"
      "<BackColor Value='9 9 9'/></GouraudShd></FillColor></H>",
      "<H><FillColor Value='1 1 1'><LaGouraudShd VerticesPerRow='2'><Point X='0' Y='0'><Color Value='255 0 0'/>"
      "</Point><Point X='1' Y='0'><Color Value='0 255 0'/></Point><Extra/></LaGouraudShd></FillColor></H>",
      "<H><FillColor Value='0 0 0'><Pattern Width='4' Height='3' XStep='6' ReflectMethod='Diagonal' "
      "RelativeTo='Page' CTM='2 0 0 2 1 0'><CellContent Thumbnail='5'><PathObject ID='9' Boundary='0 0 4 4'>"
      "<AbbreviatedData>M 0 0 L 4 4</AbbreviatedData></PathObject></CellContent></Pattern></FillColor></H>",
  };
  for (const std::string& text : cases) {
    ::testing::internal::CaptureStderr();
    // The capture is ended before the first assertion, as a failing ASSERT returns at once and
    // would leave it open, and only one stderr capture may be open at a time.
    auto h = read_document<Holder>(text);
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(h.has_value()) << text << "\n" << h.error();
    // Without this the test could pass for the wrong reason: a paint that was only kept as unknown
    // text would also write back unchanged.
    ASSERT_TRUE(h->fill && h->fill->paint) << text;
    const auto written = write_element(*h, "H");
    ASSERT_TRUE(written.has_value()) << text;
    // An empty result means no difference. The strings themselves cannot be compared, because the
    // cases use single quotes and the writer double ones.
    EXPECT_EQ(testing::xml_difference(text, *written), "") << *written;
  }
}

// Looks at the members themselves, above all at what becomes of odd input: an unknown word, an
// empty number, a second colour, a missing @Value.
TEST(PaintMappings, RecordsHoldWhatTheElementsSay) {
  ::testing::internal::CaptureStderr();
  auto axial = read_document<Holder>(
      "<H><FillColor Value='0 0 0'><AxialShd Extend='3' StartPoint='0 1.5' EndPoint='180 0' MapType='Fold'>"
      "<Segment Position='0.25'><Color Value='0 255 0'/><Color Value='1 2 3'/></Segment><Segment><Color/></Segment>"
      "</AxialShd></FillColor></H>");
  auto gouraud = read_document<Holder>(
      "<H><FillColor><GouraudShd Extend='1'><Point X='0' Y='2' EdgeFlag='1'><Color Value='255 0 0'/></Point>"
      "<BackColor Value='9 9 9'/></GouraudShd></FillColor></H>");
  auto pattern = read_document<Holder>(
      "<H><FillColor Value='0 0 0'><Pattern Width='4' YStep='' RelativeTo='Page'><CellContent><PathObject ID='9' "
      "Boundary='0 0 4 4'><AbbreviatedData>M 0 0</AbbreviatedData></PathObject></CellContent></Pattern></FillColor></H>");
  ::testing::internal::GetCapturedStderr();
  // All three are checked together before anything is dereferenced below.
  ASSERT_TRUE(axial && gouraud && pattern);

  // `get_if` gives null when another kind is held, so the assertion after it also checks that the
  // element name chose the right alternative.
  const auto* a = axial->fill->paint->get_if<AxialShading>();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->extend, 3u);
  EXPECT_EQ(a->start_point, (ShadingPosition{0, 1.5}));
  EXPECT_EQ(a->map_type, std::nullopt);  // an unknown word is kept as written
  ASSERT_EQ(a->segments.size(), 2u);
  EXPECT_EQ(a->segments[0].position, 0.25);
  EXPECT_EQ(a->segments[0].color->value, "0 255 0");  // the first colour holds
  EXPECT_EQ(a->segments[1].color->value, "");         // a colour without Value reads

  const auto* g = gouraud->fill->paint->get_if<GouraudShading>();
  ASSERT_TRUE(g);
  // The paint excuses the missing @Value, which then reads as an empty text; such a colour names
  // no colour of its own.
  EXPECT_EQ(gouraud->fill->value, "");
  EXPECT_FALSE(gouraud->fill->names_color());
  ASSERT_EQ(g->points.size(), 1u);
  EXPECT_EQ(g->points[0].y, 2);
  EXPECT_EQ(g->points[0].edge_flag, 1u);
  EXPECT_EQ(g->back_color->value, "9 9 9");

  const auto* p = pattern->fill->paint->get_if<Pattern>();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->width, 4);
  EXPECT_EQ(p->height, std::nullopt);
  // YStep='' was present but is no number, Height was absent; in the record both look the same.
  EXPECT_EQ(p->y_step, std::nullopt);
  EXPECT_EQ(p->relative_to, PatternRelativeTo::kPage);
  ASSERT_TRUE(p->cell);
  // The cell's PathObject was read by the same code as page content, not kept as unknown XML.
  EXPECT_EQ(p->cell->objects.size(), 1u);
}

// A colour holds one paint: the first; a later one is kept as written in
// its place. Without @Value and without a paint there is no colour.
TEST(PaintMappings, OnePaintPerColour) {
  // The later paints are one of another kind and one of the same kind as the first, since the two
  // reach the check by different fields.
  const std::string two =
      "<H><FillColor Value='0 0 0'><RadialShd EndRadius='1'/><Pattern Width='1' Height='1'/>"
      "<RadialShd EndRadius='2'/></FillColor></H>";
  auto h = read_document<Holder>(two);
  ASSERT_TRUE(h.has_value()) << h.error();
  const auto* radial = h->fill->paint->get_if<RadialShading>();
  ASSERT_TRUE(radial);
  // Radius 1 and not 2 shows that the first RadialShd was held and not overwritten by the last.
  EXPECT_EQ(radial->end_radius, 1);
  EXPECT_EQ(h->fill->kept.elements.size(), 2u);
  // The two kept elements must also return to their places after the held one.
  EXPECT_EQ(testing::xml_difference(two, *write_element(*h, "H")), "");

  // An unknown child is no paint, so it does not excuse the missing @Value.
  auto bare = read_document<Holder>("<H><FillColor><Other/></FillColor></H>");
  ASSERT_FALSE(bare.has_value());
  EXPECT_EQ(bare.error(), "missing field `@Value`");
}

}  // namespace
}  // namespace ofd::xml
