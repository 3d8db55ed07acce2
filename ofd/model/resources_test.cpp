/*
 * Pins down how a resource part is read into a Res record with from_ofd_xml and written back with
 * to_ofd_xml. Most tests follow the same path: literal XML is read, single values are checked, the
 * record is written, and the written text is searched, compared or read once more. A record
 * carries more than its visible members show, because attributes, elements and grouping that the
 * members do not hold still come out again on writing. The rest cover read errors, which
 * read_error reduces to their bare message, lists that are present but empty, and the numbers of
 * FontMetrics::create.
 */
#include "ofd/model/resources.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <functional>

namespace ofd {
namespace {

// Also the complete output for an empty optional, which has no root element to write.
constexpr std::string_view kDecl = R"(<?xml version="1.0" encoding="UTF-8"?>)";
// The start tag is left open on purpose, so that each test appends its own attributes and then
// either a closing bracket or the end of an empty element.
constexpr std::string_view kRoot = R"(<ofd:Res xmlns:ofd="http://www.ofdspec.org/2016")";

// Gives the message of a failed read without the prefix that conversion errors share. A part that
// reads gives "(read)", so a case that expects an error fails on the comparison instead of asking
// a successful result for its error.
std::string read_error(const std::string& xml) {
  auto r = from_ofd_xml<Res>(xml);
  if (r) return "(read)";
  const std::string prefix = "Conversion:from_str XML解析错误: ";
  const std::string text = r.error().display();
  // An error with another prefix is returned whole, so an unexpected kind of failure shows in full
  // in the test output.
  return text.starts_with(prefix) ? text.substr(prefix.size()) : text;
}

TEST(Resources, EmptyAndAbsentRes) {
  EXPECT_EQ(*to_ofd_xml(std::optional<Res>()), kDecl);
  const std::string empty = *to_ofd_xml(Res{});
  // A default record is not an empty element: it writes an empty BaseLoc and an empty Fonts, and
  // none of the other collections.
  EXPECT_EQ(empty, std::string(kDecl) + std::string(kRoot) + R"( BaseLoc=""><ofd:Fonts/></ofd:Res>)");
  auto back = from_ofd_xml<Res>(empty);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->base_loc, "");
  ASSERT_TRUE(back->fonts.has_value());
  EXPECT_TRUE(back->fonts->fonts.empty());
  EXPECT_EQ(back->color_spaces, std::nullopt);
  // A record that was read behaves differently from a default one: neither BaseLoc nor Fonts was
  // in the input, so neither is added on writing.
  EXPECT_EQ(*to_ofd_xml(*from_ofd_xml<Res>("<Res/>")), std::string(kDecl) + std::string(kRoot) + "/>");
}

TEST(Resources, ReadsAndWritesEveryRecord) {
  // The numbers are spelled in unusual but accepted ways: '007' must read as 7 and '+2' as 2. Bold
  // and the Unknown element have no member to go to and are there to be found again in the output.
  auto res = from_ofd_xml<Res>(
      "<ofd:Res BaseLoc='Res'><ofd:DrawParams><ofd:DrawParam ID='007' LineWidth='0.3' Relative='+2'>"
      "<ofd:FillColor Value='255 0 0' ColorSpace='5'/></ofd:DrawParam>"
      "<ofd:DrawParam ID='2' LineWidth='2.0'/></ofd:DrawParams>"
      "<ofd:MultiMedias><ofd:MultiMedia ID='9' Type='Image'><ofd:MediaFile>a.png</ofd:MediaFile>"
      "</ofd:MultiMedia></ofd:MultiMedias>"
      "<ofd:Fonts><ofd:Font ID='3' FontName='宋体' FamilyName='宋体' Bold='true'/>"
      "<ofd:Font ID='3' FontName='b' FamilyName='b'><ofd:FontFile>f.ttf</ofd:FontFile></ofd:Font></ofd:Fonts>"
      "<ofd:ColorSpaces><ofd:ColorSpace Type='RGB' ID='5' BitsPerComponent='8'/></ofd:ColorSpaces>"
      "<ofd:Unknown/></ofd:Res>");
  ASSERT_TRUE(res.has_value()) << res.error().display();
  const DrawParam& p = res->draw_params->draw_params.at(0);
  EXPECT_EQ(p.id, 7u);
  // The literal has to be a float. 0.3 as a double is a different number and would not compare
  // equal.
  EXPECT_EQ(p.line_width, 0.3f);
  EXPECT_EQ(p.relative, 2u);
  EXPECT_EQ(p.fill_color, (ParamColor{"255 0 0", "5", std::nullopt}));
  EXPECT_EQ(res->fonts->fonts.size(), 2u);  // same IDs are both kept
  EXPECT_EQ(res->fonts->fonts[0].font_file, std::nullopt);
  // Metrics and data have no counterpart in the Font element given here, so reading leaves them at
  // their defaults.
  EXPECT_EQ(res->fonts->fonts[0].metrics, FontMetrics{});
  EXPECT_EQ(res->fonts->fonts[0].data, std::nullopt);
  EXPECT_EQ(res->multi_medias->multi_medias[0].format, std::nullopt);
  EXPECT_EQ(res->color_spaces->color_spaces[0].bits_per_component, 8u);

  // Written as read: the collections in their order, the unknown element
  // and the Font attribute the record does not hold kept, nothing added.
  const std::string text = *to_ofd_xml(*res);
  // The input order was ID, FontName, FamilyName, Bold. Attributes the record holds are written in
  // the writer's own order, and the one it does not hold follows them.
  EXPECT_NE(text.find(R"(<ofd:Font FamilyName="宋体" FontName="宋体" ID="3" Bold="true"/>)"), std::string::npos) << text;
  EXPECT_NE(text.find("<ofd:Unknown/></ofd:Res>"), std::string::npos) << text;
  // DrawParams came first in the input and must directly follow the root tag, so the collections
  // are not sorted into a fixed order.
  EXPECT_NE(text.find(R"(<ofd:Res xmlns:ofd="http://www.ofdspec.org/2016" BaseLoc="Res"><ofd:DrawParams>)"), std::string::npos);
  auto back = from_ofd_xml<Res>(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->fonts->fonts[0].font_file, std::nullopt);
  EXPECT_EQ(back->multi_medias->multi_medias[0].format, std::nullopt);
  // The first output cannot be compared with the input, as attribute order and the namespace
  // declaration differ. From then on the text must no longer change.
  EXPECT_EQ(*to_ofd_xml(*back), text);
}

TEST(Resources, CompositeGraphicUnitsAndLineStylesOfDrawParams) {
  // The text is already in the exact form the writer produces, with declaration, prefix and
  // attribute order, so the last line of the test can compare whole strings. Changing the order of
  // an attribute here breaks that comparison although the part would still read.
  const std::string text =
      std::string(kDecl) + std::string(kRoot) +
      R"( BaseLoc="Res"><ofd:Fonts/><ofd:DrawParams><ofd:DrawParam ID="1" Join="Round" Cap="Square" DashOffset="2")"
      R"( DashPattern="1 2" MiterLimit="5"/></ofd:DrawParams><ofd:CompositeGraphicUnits>)"
      R"(<ofd:CompositeGraphicUnit ID="64" Width="30.5" Height="20"><ofd:Thumbnail>9</ofd:Thumbnail>)"
      R"(<ofd:Content><ofd:ImageObject ID="66" Boundary="0 0 10 10" ResourceID="6" CTM="10 0 0 10 0 0"/>)"
      R"(<ofd:CompositeObject ID="67" Boundary="0 0 1 1" ResourceID="65"/></ofd:Content>)"
      R"(</ofd:CompositeGraphicUnit></ofd:CompositeGraphicUnits></ofd:Res>)";
  auto res = from_ofd_xml<Res>(text);
  ASSERT_TRUE(res.has_value()) << res.error().display();
  const DrawParam& p = res->draw_params->draw_params.at(0);
  EXPECT_EQ(p.join, LineJoin::kRound);
  EXPECT_EQ(p.cap, LineCap::kSquare);
  EXPECT_EQ(p.dash_offset, 2.0);
  // The attribute "1 2" is split at the space into two numbers.
  EXPECT_EQ(p.dash_pattern, (std::vector<double>{1, 2}));
  EXPECT_EQ(p.miter_limit, 5.0);
  ASSERT_TRUE(res->composite_graphic_units.has_value());
  const CompositeGraphicUnit& unit = res->composite_graphic_units->units.at(0);
  // The unit's ID is text, unlike the ID of a DrawParam, which is converted to a number.
  EXPECT_EQ(unit.id, "64");
  EXPECT_EQ(unit.width, 30.5);
  EXPECT_EQ(unit.height, 20.0);
  EXPECT_EQ(unit.thumbnail, "9");
  ASSERT_EQ(unit.content.objects.size(), 2u);
  // Objects of different kinds share one list in document order, and get_if tells which kind an
  // entry is: the image with ID 66 comes first, the composite object with ID 67 second.
  EXPECT_NE(unit.content.objects[0].get_if<ImageObject>(), nullptr);
  EXPECT_EQ(unit.content.objects[1].get_if<CompositeUnitObject>()->resource_id, "65");
  EXPECT_EQ(*to_ofd_xml(*res), text);
}

TEST(Resources, ReadFailures) {
  struct Case {
    const char* xml;
    const char* message;
  };
  // Each part breaks one rule, so the message can only come from that rule. An @ in a message
  // marks a missing attribute, while MediaFile without it is a missing child element. For an
  // integer a sign of minus, a leading space and a decimal point give the same error, and an empty
  // value has its own. A bad LineWidth or Alpha fails the whole part, unlike a bad
  // BitsPerComponent, which the next test covers.
  const Case cases[] = {
      {"<Res><ColorSpaces><ColorSpace ID='1'/></ColorSpaces></Res>", "missing field `@Type`"},
      {"<Res><ColorSpaces><ColorSpace Type='RGB'/></ColorSpaces></Res>", "missing field `@ID`"},
      {"<Res><Fonts><Font ID='1'/></Fonts></Res>", "missing field `@FontName`"},
      {"<Res><Fonts><Font FontName='a'/></Fonts></Res>", "missing field `@ID`"},
      {"<Res><MultiMedias><MultiMedia ID='1' Type='Image'/></MultiMedias></Res>",
       "missing field `MediaFile`"},
      {"<Res><DrawParams><DrawParam/></DrawParams></Res>", "missing field `@ID`"},
      {"<Res><DrawParams><DrawParam ID='-1'/></DrawParams></Res>", "invalid digit found in string"},
      {"<Res><DrawParams><DrawParam ID=' 7'/></DrawParams></Res>", "invalid digit found in string"},
      {"<Res><DrawParams><DrawParam ID='7.0'/></DrawParams></Res>", "invalid digit found in string"},
      {"<Res><DrawParams><DrawParam ID=''/></DrawParams></Res>",
       "cannot parse integer from empty string"},
      {"<Res><DrawParams><DrawParam ID='1' LineWidth='x'/></DrawParams></Res>",
       "invalid float literal"},
      {"<Res><DrawParams><DrawParam ID='1'><StrokeColor Value='0 0 0' Alpha='x'/></DrawParam></DrawParams></Res>",
       "invalid float literal"},
  };
  for (const auto& c : cases) {
    // The comparison does not stop the loop, so one run reports each wrong message together with
    // its XML.
    EXPECT_EQ(read_error(c.xml), c.message) << c.xml;
  }
}

// A colour space's BitsPerComponent that is no number costs that value only:
// the colour space reads with the default, one line names the value, and
// the part is written back as it was.
TEST(Resources, UnreadableBitsPerComponentIsKeptAsWritten) {
  const std::string xml = "<Res><ColorSpaces><ColorSpace Type='RGB' ID='1' BitsPerComponent='8x'/>"
                          "</ColorSpaces></Res>";
  ::testing::internal::CaptureStderr();
  auto res = from_ofd_xml<Res>(xml);
  // Capturing ends before the first assertion can leave the test, because gtest allows only one
  // stderr capture at a time.
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(res.has_value()) << res.error().display();
  // The leading 8 of "8x" is not used as a partial value.
  EXPECT_EQ(res->color_spaces->color_spaces[0].bits_per_component, std::nullopt);
  EXPECT_NE(err.find("8x"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
  const std::string text = *to_ofd_xml(*res);
  EXPECT_NE(text.find("BitsPerComponent=\"8x\""), std::string::npos) << text;
}

// Forms that real resource parts use and that must read.
TEST(Resources, RealFileForms) {
  // Two Fonts elements in one part, fonts without FamilyName, and a FillColor without ColorSpace.
  auto res = from_ofd_xml<Res>(
      "<Res><Fonts><Font ID='1' FontName='宋体'/></Fonts><Fonts><Font ID='2' FontName='黑体'/></Fonts>"
      "<DrawParams><DrawParam ID='4'><FillColor Value='0 0 0'/></DrawParam></DrawParams></Res>");
  ASSERT_TRUE(res.has_value()) << res.error().display();
  ASSERT_EQ(res->fonts->fonts.size(), 2u);
  // FamilyName may be missing and then reads as empty text, whereas a missing FontName is an
  // error.
  EXPECT_EQ(res->fonts->fonts[0].family_name, "");
  EXPECT_EQ(res->fonts->fonts[1].font_name, "黑体");
  EXPECT_EQ(res->draw_params->draw_params[0].fill_color->color_space, "");
  const std::string text = *to_ofd_xml(*res);
  // An empty value that stands for a missing attribute must not turn into an empty attribute on
  // writing.
  EXPECT_EQ(text.find("FamilyName"), std::string::npos);
  EXPECT_EQ(text.find("ColorSpace="), std::string::npos);
  auto back = from_ofd_xml<Res>(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->fonts->fonts[0].family_name, "");
  EXPECT_EQ(back->draw_params, res->draw_params);
}

TEST(Resources, EmptyDrawParamListReadsAndIsWrittenBack) {
  Res res;
  // A list that is present but empty is not the same as no list: it has to survive as an empty
  // element.
  res.draw_params = DrawParamList{};
  const std::string text = *to_ofd_xml(res);
  EXPECT_NE(text.find("<ofd:DrawParams/>"), std::string::npos);
  auto back = from_ofd_xml<Res>(text);
  ASSERT_TRUE(back.has_value()) << back.error().display();
  ASSERT_TRUE(back->draw_params.has_value());
  EXPECT_TRUE(back->draw_params->draw_params.empty());
}

TEST(FontMetrics, Create) {
  const FontMetrics m = FontMetrics::create("SimSun", 12.0);
  EXPECT_EQ(m.name, "SimSun");
  EXPECT_TRUE(m.char_widths.empty());
  // The comparison is exact, so the digits are those of the double product: 0.8 * 12 gives
  // 9.600000000000001, and 9.6 would fail. Descent and line gap are both 0.2 * 12.
  EXPECT_EQ(m.ascent, 9.600000000000001);
  EXPECT_EQ(m.descent, 2.4000000000000004);
  EXPECT_EQ(m.line_gap, 2.4000000000000004);
  EXPECT_EQ(m.size, 12.0);
  EXPECT_EQ(m.em_size, 12.0);
}

// A collection given several times is held as one list; writing gives each
// element back in its place with its own items, after edits too: a new item
// joins the last element, and an element whose items are all gone is left out.
TEST(Resources, RepeatedCollectionsAreWrittenBackApart) {
  // Fonts stands three times, with fonts 1 and 2, then 4, then 6, and other collections between
  // them. The Note attribute marks the second element, so its loss or move would show.
  const std::string text =
      "<Res BaseLoc='R'><Fonts><Font ID='1' FontName='a'/><Font ID='2' FontName='b'/></Fonts>"
      "<ColorSpaces><ColorSpace ID='3' Type='RGB'/></ColorSpaces>"
      "<Fonts Note='second'><Font ID='4' FontName='c'/></Fonts><DrawParams><DrawParam ID='5'/></DrawParams>"
      "<Fonts><Font ID='6' FontName='d'/></Fonts></Res>";
  // Joins the IDs in list order. They are single digits here, so "1246" can be read in one way
  // only.
  auto font_ids = [](const Res& r) {
    std::string ids;
    for (const RFont& f : r.fonts->fonts) ids += f.id;
    return ids;
  };
  struct Case {
    const char* name;
    std::function<void(Res&)> edit;
    const char* written;  // the Fonts and ColorSpaces elements of the written part
  };
  // The added font 7 must land after font 6 in the last Fonts. Erasing index 2 of the joined list
  // removes font 4, the only item of the second Fonts, and that element disappears together with
  // its Note.
  const Case cases[] = {
      {"unchanged", [](Res&) {},
       "<Fonts><Font FontName=\"a\" ID=\"1\"/><Font FontName=\"b\" ID=\"2\"/></Fonts>"
       "<ColorSpaces><ColorSpace Type=\"RGB\" ID=\"3\"/></ColorSpaces>"
       "<Fonts Note=\"second\"><Font FontName=\"c\" ID=\"4\"/></Fonts><DrawParams><DrawParam ID=\"5\"/></DrawParams>"
       "<Fonts><Font FontName=\"d\" ID=\"6\"/></Fonts>"},
      {"a font added", [](Res& r) { r.fonts->fonts.push_back(RFont{"", "e", "7", "e.ttf", {}, {}, {}, {}, {}}); },
       "<Fonts><Font FontName=\"a\" ID=\"1\"/><Font FontName=\"b\" ID=\"2\"/></Fonts>"
       "<ColorSpaces><ColorSpace Type=\"RGB\" ID=\"3\"/></ColorSpaces>"
       "<Fonts Note=\"second\"><Font FontName=\"c\" ID=\"4\"/></Fonts><DrawParams><DrawParam ID=\"5\"/></DrawParams>"
       "<Fonts><Font FontName=\"d\" ID=\"6\"/><Font FontName=\"e\" ID=\"7\"><FontFile>e.ttf</FontFile></Font></Fonts>"},
      {"the second element's font removed", [](Res& r) { r.fonts->fonts.erase(r.fonts->fonts.begin() + 2); },
       "<Fonts><Font FontName=\"a\" ID=\"1\"/><Font FontName=\"b\" ID=\"2\"/></Fonts>"
       "<ColorSpaces><ColorSpace Type=\"RGB\" ID=\"3\"/></ColorSpaces>"
       "<DrawParams><DrawParam ID=\"5\"/></DrawParams><Fonts><Font FontName=\"d\" ID=\"6\"/></Fonts>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read anew for each case, so that no edit carries over to the next.
    Result<Res> res = from_ofd_xml<Res>(text);
    ASSERT_TRUE(res.has_value()) << res.error().display();
    EXPECT_EQ(font_ids(*res), "1246");
    c.edit(*res);
    Result<std::string> written = to_ofd_xml(*res);
    ASSERT_TRUE(written.has_value());
    std::string plain = *written;
    // Removes each prefix from a copy, so the expected strings can be written without it. The
    // namespace declaration stays, as it has no colon after "ofd".
    for (std::size_t at; (at = plain.find("ofd:")) != std::string::npos;) plain.erase(at, 4);
    // Anchoring the search at the root's attribute and at its end tag makes the expected string
    // cover everything inside the root, so an extra or misplaced element fails too.
    EXPECT_NE(plain.find(std::string("BaseLoc=\"R\">") + c.written + "</Res>"), std::string::npos) << plain;
    Result<Res> back = from_ofd_xml<Res>(*written);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(font_ids(*back), font_ids(*res));
  }
}

}  // namespace
}  // namespace ofd
