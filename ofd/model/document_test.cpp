/*
 * Pins how Document is read from OFD XML, what it refuses, and how it is written back. Small XML
 * texts go through from_ofd_xml, the resulting fields are compared, and to_ofd_xml output is
 * matched as text or read again and compared as a record. Several inputs are forms the writer does
 * not reproduce literally, so equality is checked between records rather than between input and
 * output text. The helpers build inputs that differ from a readable document in one place, so a
 * failure points at that place.
 */
#include "ofd/model/document.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ofd {
namespace {

// Pages is a required element, so `rest` defaults to an empty one; passing "" drops it, which is
// how the missing-field case is made.
std::string doc(std::string_view common, std::string_view rest = "<Pages/>") {
  return "<Document><CommonData>" + std::string(common) + "</CommonData>" + std::string(rest) +
         "</Document>";
}

// Reads without error as it stands. It already holds a MaxUnitID, so appending another one makes a
// duplicate.
constexpr std::string_view kCommon =
    "<PublicRes>PublicRes.xml</PublicRes><DocumentRes>DocumentRes.xml</DocumentRes>"
    "<MaxUnitID>7</MaxUnitID>";

// Gives "(read)" on success, so readable and failing inputs fit in one table. Text without the
// expected prefix comes back whole, so a differently worded error shows up in full in the failed
// comparison.
std::string read_error(const std::string& xml) {
  auto d = from_ofd_xml<Document>(xml);
  if (d) return "(read)";
  const std::string prefix = "Conversion:from_str XML解析错误: ";
  const std::string text = d.error().display();
  return text.starts_with(prefix) ? text.substr(prefix.size()) : text;
}

TEST(Document, ReadFailures) {
  struct Case {
    std::string xml;
    const char* message;
  };
  // The two PageArea elements have a DefaultCS between them: a repeat counts as a duplicate even
  // when it is not adjacent. The same holds for Pages around Attachments. An empty Left is an
  // error with its own message, not an absent value.
  const Case cases[] = {
      {doc(std::string(kCommon) + "<TemplatePage ID='1'/>"), "missing field `@BaseLoc`"},
      {doc(std::string(kCommon) + "<PageArea><PhysicalBox>0 0 1 1</PhysicalBox></PageArea><DefaultCS>1</DefaultCS>"
                                  "<PageArea><PhysicalBox>0 0 1 1</PhysicalBox></PageArea>"),
       "duplicate field `PageArea`"},
      {doc(std::string(kCommon) + "<MaxUnitID>2</MaxUnitID>"), "duplicate field `MaxUnitID`"},
      {doc(kCommon, "<Pages><Page/></Pages>"), "missing field `@ID`"},
      {doc(std::string(kCommon) + "<PageArea><ContentBox>0 0 1 1</ContentBox></PageArea>"),
       "missing field `PhysicalBox`"},
      {doc(kCommon), "(read)"},
      {doc(kCommon, ""), "missing field `Pages`"},
      {doc(kCommon, "<Pages/><Bookmarks Name='b'/>"), "missing field `Dest`"},
      {doc(kCommon, "<Pages/><Bookmarks><Dest PageID='1'/></Bookmarks>"), "missing field `@Name`"},
      {doc(kCommon, "<Pages/><Bookmarks Name='b'><Dest PageID='1' Left='abc'/></Bookmarks>"),
       "invalid float literal"},
      {doc(kCommon, "<Pages/><Bookmarks Name='b'><Dest PageID='1' Left=''/></Bookmarks>"),
       "cannot parse float from empty string"},
      {doc(kCommon, "<Pages/><Attachments ID='a'><Size>1.5</Size></Attachments>"),
       "invalid digit found in string"},
      {doc(kCommon, "<Pages/><Attachments ID='a'/><Pages/>"), "duplicate field `Pages`"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_error(c.xml), c.message) << c.xml;
  }
}

// The bookmark here uses the form where Bookmarks itself carries Name and Dest, so that element is
// the top bookmark and c1 and c2 are its children.
TEST(Document, ReadsAndWritesEveryRecord) {
  auto d = from_ofd_xml<Document>(
      "<ofd:Document xmlns:ofd='http://www.ofdspec.org/2016'><ofd:CommonData>"
      "<ofd:PageArea><ofd:PhysicalBox>0 0 210 297</ofd:PhysicalBox><ofd:Other/></ofd:PageArea>"
      "<ofd:PublicRes>PublicRes.xml</ofd:PublicRes><ofd:MaxUnitID>+7</ofd:MaxUnitID>"
      "<ofd:TemplatePage ID='2' BaseLoc='Tpls/Tpl_0/Content.xml'/>"
      "<ofd:TemplatePage ID='3' BaseLoc='Tpls/Tpl_1/Content.xml'/>"
      "</ofd:CommonData><ofd:Pages><ofd:Page ID='1' BaseLoc='Pages/Page_0/Content.xml'/></ofd:Pages>"
      "<ofd:Attachments ID='a1'><ofd:Name>n</ofd:Name><ofd:Size>1024</ofd:Size></ofd:Attachments>"
      "<ofd:Attachments ID='a2'/>"
      "<ofd:Bookmarks Name='top'><ofd:Dest PageID='1' Left='12.5'/>"
      "<ofd:Bookmark Name='c1'><ofd:Dest PageID='1'/></ofd:Bookmark>"
      "<ofd:Bookmark Name='c2'><ofd:Dest PageID='1' Zoom='2'/></ofd:Bookmark></ofd:Bookmarks>"
      "<ofd:Annotations>Annots/Annotations.xml</ofd:Annotations></ofd:Document>");
  // Stops the test here on failure, since everything below dereferences d.
  ASSERT_TRUE(d.has_value()) << d.error().display();
  const CommonData& c = d->common_data;
  EXPECT_EQ(c.page_area->physical_box, "0 0 210 297");
  EXPECT_EQ(c.page_area->application_box, std::nullopt);
  // An absent DocumentRes reads as an empty string instead of failing, and the output below has no
  // element for it.
  EXPECT_EQ(c.document_res, "");
  EXPECT_EQ(c.max_unit_id, 7u);
  // The first TemplatePage fills template_page and later ones go to extra_template_pages in
  // document order: ID 2 here, then ID 3.
  EXPECT_EQ(c.template_page, (PageRef{"2", "Tpls/Tpl_0/Content.xml", std::nullopt}));
  EXPECT_EQ(c.extra_template_pages, (std::vector<PageRef>{{"3", "Tpls/Tpl_1/Content.xml", {}}}));
  EXPECT_EQ(d->attachments->at(0).size, 1024u);
  const Bookmark& top = d->bookmarks->at(0);
  EXPECT_EQ(top.dest.left, 12.5);
  // An absent Top stays unset, so it can be told apart from a position of 0.
  EXPECT_EQ(top.dest.top, std::nullopt);
  ASSERT_EQ(top.bookmark->size(), 2u);
  EXPECT_EQ(top.bookmark->at(1).dest.zoom, 2);
  EXPECT_EQ(d->annotations, "Annots/Annotations.xml");

  auto text = to_ofd_xml(*d);
  ASSERT_TRUE(text.has_value());
  // The full text is compared, which fixes element order and spelling: "+7" becomes 7, the
  // unmodelled Other element stays inside PageArea, and the top bookmark moves into a Bookmarks
  // wrapper as a Bookmark.
  EXPECT_EQ(*text,
            R"(<?xml version="1.0" encoding="UTF-8"?><ofd:Document xmlns:ofd="http://www.ofdspec.org/2016">)"
            R"(<ofd:CommonData><ofd:PageArea><ofd:PhysicalBox>0 0 210 297</ofd:PhysicalBox>)"
            R"(<ofd:Other/></ofd:PageArea><ofd:PublicRes>PublicRes.xml</ofd:PublicRes>)"
            R"(<ofd:MaxUnitID>7</ofd:MaxUnitID><ofd:TemplatePage ID="2" BaseLoc="Tpls/Tpl_0/Content.xml"/>)"
            R"(<ofd:TemplatePage ID="3" BaseLoc="Tpls/Tpl_1/Content.xml"/></ofd:CommonData>)"
            R"(<ofd:Pages><ofd:Page ID="1" BaseLoc="Pages/Page_0/Content.xml"/></ofd:Pages>)"
            R"(<ofd:Attachments ID="a1"><ofd:Name>n</ofd:Name><ofd:Size>1024</ofd:Size></ofd:Attachments>)"
            R"(<ofd:Attachments ID="a2"/><ofd:Bookmarks><ofd:Bookmark Name="top"><ofd:Dest PageID="1" Left="12.5"/>)"
            R"(<ofd:Bookmark Name="c1"><ofd:Dest PageID="1"/></ofd:Bookmark>)"
            R"(<ofd:Bookmark Name="c2"><ofd:Dest PageID="1" Zoom="2"/></ofd:Bookmark></ofd:Bookmark></ofd:Bookmarks>)"
            R"(<ofd:Annotations>Annots/Annotations.xml</ofd:Annotations></ofd:Document>)");
  auto back = from_ofd_xml<Document>(*text);
  ASSERT_TRUE(back.has_value());
  // Absent boxes are not added; bookmarks are written in the standard's
  // wrapper and read back the same.
  EXPECT_EQ(back->common_data.page_area->application_box, std::nullopt);
  // The two sides were read from different forms, Name on Bookmarks itself and the wrapper, and
  // must give equal records.
  EXPECT_EQ(back->bookmarks, d->bookmarks);
  EXPECT_EQ(back->common_data, d->common_data);
}

// A MaxUnitID that is no 32-bit number costs nothing but itself: the record
// reads as without one, keeps the text and writes it back as it stood.
TEST(Document, MaxUnitIdThatDoesNotReadIsKeptAsWritten) {
  // 4294967296 is 2^32, one more than an unsigned 32-bit number can hold. The loop variable is a
  // std::string because the literals are joined to it with + below.
  for (const std::string text : {"-1", "4294967296", "99999999999", ""}) {
    const std::string xml = doc("<PublicRes>p</PublicRes><MaxUnitID>" + text + "</MaxUnitID>");
    auto d = from_ofd_xml<Document>(xml);
    ASSERT_TRUE(d.has_value()) << text << ": " << d.error().display();
    EXPECT_EQ(d->common_data.max_unit_id, 0u);
    // For the empty element this expects a held empty string, not an unset value; that is what
    // makes the element be written again.
    EXPECT_EQ(d->common_data.unread_max_unit_id, text);
    const std::string written = text.empty() ? "<ofd:MaxUnitID/>" : "<ofd:MaxUnitID>" + text + "</ofd:MaxUnitID>";
    EXPECT_THAT(*to_ofd_xml(*d), ::testing::HasSubstr(written));
    // Once an identifier is counted, the number is written instead.
    d->common_data.unread_max_unit_id.reset();
    d->common_data.max_unit_id = 12;
    EXPECT_THAT(*to_ofd_xml(*d), ::testing::HasSubstr("<ofd:MaxUnitID>12</ofd:MaxUnitID>"));
  }
}

TEST(Document, StandardFormsOfRealFiles) {
  // A bare Bookmarks wrapper holds the bookmarks; an Attachments element
  // holding the attachments part's location keeps it.
  auto d = from_ofd_xml<Document>(doc(
      kCommon,
      "<Pages/><Attachments>Attachs/Attachments.xml</Attachments>"
      "<Bookmarks><Bookmark Name='a'><Dest Type='XYZ' PageID='1'/></Bookmark>"
      "<Bookmark Name='b'><Dest PageID='2'/></Bookmark></Bookmarks>"));
  ASSERT_TRUE(d.has_value()) << d.error().display();
  // An Attachments element with only a location gives no list at all, not an empty one.
  EXPECT_EQ(d->attachments, std::nullopt);
  EXPECT_EQ(d->attachments_location, "Attachs/Attachments.xml");
  EXPECT_THAT(*to_ofd_xml(*d), ::testing::HasSubstr("<ofd:Attachments>Attachs/Attachments.xml</ofd:Attachments>"));
  ASSERT_TRUE(d->bookmarks.has_value());
  // Without a Name the outer element is not a bookmark, so its two children are the top level.
  ASSERT_EQ(d->bookmarks->size(), 2u);
  EXPECT_EQ(d->bookmarks->at(1).name, "b");
  EXPECT_EQ(d->bookmarks->at(1).dest.page_id, "2");
  auto back = from_ofd_xml<Document>(*to_ofd_xml(*d));
  EXPECT_EQ(*back, *d);
}

TEST(Document, WritingLeavesOutAbsentParts) {
  Document d;
  // In-memory parts are never written.
  d.pages.loaded_pages.emplace_back();
  d.pages.page_positions["p"] = 0;
  d.pages.current_index = 0;
  d.annot_refs.emplace();
  d.common_data.public_res = "PublicRes.xml";
  d.pages.page = {PageRef{"1", "Pages/Page_0/Content.xml", std::nullopt}};
  // Lists that are set but empty write nothing, just like unset ones: the expected text has
  // neither Attachments nor Bookmarks. MaxUnitID, in contrast, is written even when 0.
  d.attachments = std::vector<Attachment>{};
  d.bookmarks = std::vector<Bookmark>{};
  EXPECT_EQ(*to_ofd_xml(d),
            R"(<?xml version="1.0" encoding="UTF-8"?><ofd:Document xmlns:ofd="http://www.ofdspec.org/2016">)"
            R"(<ofd:CommonData><ofd:PublicRes>PublicRes.xml</ofd:PublicRes><ofd:MaxUnitID>0</ofd:MaxUnitID>)"
            R"(</ofd:CommonData><ofd:Pages><ofd:Page ID="1" BaseLoc="Pages/Page_0/Content.xml"/></ofd:Pages>)"
            R"(</ofd:Document>)");
}

// The outer Bookmarks element carries a Name and so counts as level one; both loops start at 1 for
// that reason. Depth 3 gives one Bookmarks holding two nested Bookmark elements.
std::string nested_bookmarks(int depth) {
  std::string xml = "<Bookmarks Name='b'><Dest PageID='1'/>";
  for (int i = 1; i < depth; ++i) xml += "<Bookmark Name='b'><Dest PageID='1'/>";
  for (int i = 1; i < depth; ++i) xml += "</Bookmark>";
  return xml + "</Bookmarks>";
}

// Checks both sides of the limit: 256 levels read, 257 are refused with the depth as the reason.
TEST(Document, BookmarksNestAtMost256Deep) {
  EXPECT_EQ(read_error(doc(kCommon, "<Pages/>" + nested_bookmarks(256))), "(read)");
  EXPECT_EQ(read_error(doc(kCommon, "<Pages/>" + nested_bookmarks(257))),
            "`Bookmark` nested deeper than 256 levels");
  // Recursion without a bound could exhaust the stack at this depth. Only the failure is checked
  // here, not its message.
  EXPECT_NE(read_error(doc(kCommon, "<Pages/>" + nested_bookmarks(50000))), "(read)");
}

}  // namespace
}  // namespace ofd
