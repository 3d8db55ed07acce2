// Reading and writing the annotation index and annotation parts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ofd/model/annotation.h"
#include "ofd/model/page.h"
#include "ofd/xml/ofd_xml.h"

namespace ofd {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Wraps the body in a complete PageAnnot part, so each test spells out only its Annot elements.
// The namespace declaration is needed for the ofd prefix used in the bodies.
std::string annots_xml(const std::string& body) {
  return R"(<?xml version="1.0" encoding="UTF-8"?><ofd:PageAnnot xmlns:ofd="http://www.ofdspec.org/2016">)" +
         body + "</ofd:PageAnnot>";
}

// One complete text object with ID t1, shared by the tests that need an appearance with something
// to draw.
constexpr const char* kText =
    R"(<ofd:TextObject ID="t1" Boundary="0 0 10 10" Font="1" Size="3"><ofd:TextCode X="0" Y="2">一</ofd:TextCode></ofd:TextObject>)";

// Covers one annotation from text to record, to text and back to an equal record. The input mixes
// values that are normalised on the way (ReadOnly, the blanks around a parameter value) with an
// attribute the record has no field for (Visible).
TEST(PageAnnotXml, ReadsAnnotationsAndWritesThemBack) {
  const std::string text = annots_xml(
      R"(<ofd:Annot ID="1" Type="Link" Subtype="URI" Creator="me" ReadOnly="1" Visible="false">)"
      R"(<ofd:Remark>a &lt;note&gt;</ofd:Remark><ofd:Parameters><ofd:Parameter Name="fp.NativeSign"/>)"
      R"(<ofd:Parameter Name="x"> v </ofd:Parameter></ofd:Parameters>)"
      R"(<ofd:Appearance Boundary="1 2 3 4">)" + std::string(kText) + "</ofd:Appearance></ofd:Annot>");
  Result<PageAnnot> annots = from_ofd_xml<PageAnnot>(text);
  ASSERT_TRUE(annots.has_value()) << annots.error().display();
  ASSERT_EQ(annots->annots.size(), 1u);
  const Annotation& a = annots->annots[0];
  EXPECT_EQ(a.annot_type, "Link");
  EXPECT_EQ(a.creator, "me");
  EXPECT_EQ(a.read_only, true);
  // NoRotate is absent from the input, which must stay distinct from an explicit false.
  EXPECT_FALSE(a.no_rotate.has_value());
  EXPECT_EQ(a.remark, "a <note>");
  ASSERT_EQ(a.parameters.parameters.size(), 2u);
  // The first parameter has no text at all, so its value is unset rather than empty.
  EXPECT_FALSE(a.parameters.parameters[0].value.has_value());
  // The input text is " v ": blanks around a parameter value are trimmed.
  EXPECT_EQ(a.parameters.parameters[1].value, "v");
  ASSERT_TRUE(a.appearance.has_value());
  EXPECT_EQ(a.appearance->boundary, "1 2 3 4");
  ASSERT_TRUE(a.appearance->text_object.has_value());
  EXPECT_EQ(a.appearance->text_object->text_codes[0].text, "一");

  Result<std::string> written = to_ofd_xml(*annots);
  ASSERT_TRUE(written.has_value());
  // Read from "1" but written as "true": booleans have one written form, whatever spelling the
  // file used.
  EXPECT_THAT(*written, HasSubstr(R"(ReadOnly="true")"));
  // An unset value is written back as a self-closed element.
  EXPECT_THAT(*written, HasSubstr(R"(<ofd:Parameter Name="fp.NativeSign"/>)"));
  EXPECT_THAT(*written, HasSubstr(R"(Visible="false")"));  // kept as it was
  Result<PageAnnot> back = from_ofd_xml<PageAnnot>(*written);
  ASSERT_TRUE(back.has_value()) << *written;
  // The comparison includes the kept member of each record, so what was preserved beyond the named
  // fields takes part in it too.
  EXPECT_EQ(*back, *annots);
}

TEST(PageAnnotXml, AnnotWithoutParametersReadsWithAnEmptyList) {
  // Most real annotation files leave Parameters out.
  Result<PageAnnot> annots = from_ofd_xml<PageAnnot>(
      annots_xml(R"(<ofd:Annot ID="1" Type="Stamp" Subtype="x"><ofd:Appearance Boundary="0 0 1 1"/></ofd:Annot>)"));
  ASSERT_TRUE(annots.has_value()) << annots.error().display();
  // The annotation was read without an error, and its list is empty instead of unset, so callers
  // need no presence check.
  EXPECT_TRUE(annots->annots[0].parameters.parameters.empty());
  Result<std::string> written = to_ofd_xml(*annots);
  ASSERT_TRUE(written.has_value());
  // The match runs from the Annot start tag straight into Appearance, so an empty Parameters
  // element written between them would fail it.
  EXPECT_THAT(*written,
              HasSubstr(R"(<ofd:Annot ID="1" Type="Stamp" Subtype="x"><ofd:Appearance Boundary="0 0 1 1"/></ofd:Annot>)"));
}

// Feeds an appearance with eight direct objects: the first text, path and image land in their own
// fields, the other five in more_objects. The kinds are interleaved, so sorting by kind would show
// up as a changed order.
TEST(PageAnnotXml, AppearanceKeepsEveryObject) {
  // Real watermark and stamp appearances draw with many objects of mixed kinds.
  const std::string text = annots_xml(
      R"(<ofd:Annot ID="1" Type="Watermark" Subtype="x"><ofd:Appearance Boundary="0 0 1 1">)" + std::string(kText) +
      R"(<ofd:PathObject ID="p1" Boundary="0 0 1 1"><ofd:AbbreviatedData>M 0 0 L 1 1</ofd:AbbreviatedData></ofd:PathObject>)"
      R"(<ofd:TextObject ID="t2" Boundary="0 0 1 1" Font="1" Size="3"><ofd:TextCode>b</ofd:TextCode></ofd:TextObject>)"
      R"(<ofd:ImageObject ID="i1" Boundary="0 0 1 1" ResourceID="7"/>)"
      R"(<ofd:CompositeObject ID="c"><ofd:Boundary>0 0 1 1</ofd:Boundary>)"
      R"(<ofd:ImageObject ID="i3" Boundary="0 0 1 1" ResourceID="8"/></ofd:CompositeObject>)"
      R"(<ofd:CompositeObject ID="r" Boundary="0 0 1 1" ResourceID="5"/>)"
      R"(<ofd:PathObject ID="p2" Boundary="0 0 1 1"><ofd:AbbreviatedData>M 0 0</ofd:AbbreviatedData></ofd:PathObject>)"
      R"(<ofd:ImageObject ID="i2" Boundary="0 0 1 1" ResourceID="7"/></ofd:Appearance></ofd:Annot>)");
  Result<PageAnnot> annots = from_ofd_xml<PageAnnot>(text);
  ASSERT_TRUE(annots.has_value()) << annots.error().display();
  const Appearance& ap = *annots->annots[0].appearance;
  EXPECT_EQ(ap.text_object->id, "t1");
  EXPECT_EQ(ap.path_object->id, "p1");
  EXPECT_EQ(ap.image_object->id, "i1");
  std::vector<std::string> more;
  // The ids are collected so that one comparison checks both the count and the order. The image i3
  // must not appear, because it lies inside the composite c and not directly in the appearance.
  for (const ContentObject& o : ap.more_objects) more.push_back(o.id());
  EXPECT_EQ(more, (std::vector<std::string>{"t2", "c", "r", "p2", "i2"}));
  // Index 2 is r, the composite that names a ResourceID and has no children, unlike c before it.
  EXPECT_NE(ap.more_objects[2].get_if<CompositeUnitObject>(), nullptr);

  // The match below needs the end tag of p1 right before t2. The image i1 came after t2 in the
  // input, so although it is held in its own field, it must not be written ahead of t2.
  Result<std::string> written = to_ofd_xml(*annots);
  ASSERT_TRUE(written.has_value()) << written.error().display();
  // Written in the order read.
  EXPECT_THAT(*written, HasSubstr(R"(</ofd:PathObject><ofd:TextObject ID="t2")"));
  Result<PageAnnot> back = from_ofd_xml<PageAnnot>(*written);
  ASSERT_TRUE(back.has_value()) << back.error().display() << "\n" << *written;
  EXPECT_EQ(*back, *annots);
}

// Each body breaks a single rule and keeps the rest valid, so the message can only come from the
// field under test. One bad annotation makes the read of the whole part fail.
TEST(PageAnnotXml, FailuresNameTheField) {
  struct Case {
    std::string body;
    std::string message;
  };
  // The cases cover missing required attributes at two depths, a boolean in a mixed-case spelling,
  // and a single-valued child given twice, which is an error instead of the last one winning.
  const std::vector<Case> cases = {
      {R"(<ofd:Annot Type="Link" Subtype="URI"/>)", "missing field `@ID`"},
      {R"(<ofd:Annot ID="1" Subtype="URI"/>)", "missing field `@Type`"},
      {R"(<ofd:Annot ID="1" Type="Link" Subtype="URI" NoRotate="tRUE"/>)", "Invalid boolean value 'tRUE'"},
      {R"(<ofd:Annot ID="1" Type="Link" Subtype="URI"><ofd:Parameters><ofd:Parameter/></ofd:Parameters></ofd:Annot>)",
       "missing field `@Name`"},
      {R"(<ofd:Annot ID="1" Type="Link" Subtype="URI"><ofd:Remark>a</ofd:Remark><ofd:Remark>b</ofd:Remark></ofd:Annot>)",
       "duplicate field `Remark`"},
  };
  for (const Case& c : cases) {
    Result<PageAnnot> annots = from_ofd_xml<PageAnnot>(annots_xml(c.body));
    ASSERT_FALSE(annots.has_value()) << c.body;
    // Only a substring is compared, which leaves the error text free to add context around the
    // message.
    EXPECT_THAT(annots.error().display(), HasSubstr(c.message)) << c.body;
  }
}

// Uses one entry with a page ID and one without, since the ID is optional while the location is
// required.
TEST(AnnotationsXml, IndexEntriesRoundTrip) {
  const std::string text =
      R"(<?xml version="1.0" encoding="UTF-8"?><ofd:Annotations xmlns:ofd="http://www.ofdspec.org/2016">)"
      R"(<ofd:Page PageID="1"><ofd:FileLoc> Pages/Page_0/Annot_0.xml </ofd:FileLoc></ofd:Page>)"
      R"(<ofd:Page><ofd:FileLoc>b.xml</ofd:FileLoc></ofd:Page></ofd:Annotations>)";
  Result<Annotations> index = from_ofd_xml<Annotations>(text);
  ASSERT_TRUE(index.has_value()) << index.error().display();
  ASSERT_EQ(index->pages.size(), 2u);
  // The blanks around the path in the input are trimmed, so the location can be used as it stands.
  EXPECT_EQ(index->pages[0].file_loc, "Pages/Page_0/Annot_0.xml");
  EXPECT_EQ(index->pages[0].page_id, "1");
  EXPECT_FALSE(index->pages[1].page_id.has_value());
  Result<std::string> written = to_ofd_xml(*index);
  ASSERT_TRUE(written.has_value());
  // An unset page ID must leave the attribute out rather than write an empty one.
  EXPECT_THAT(*written, HasSubstr(R"(<ofd:Page><ofd:FileLoc>b.xml</ofd:FileLoc></ofd:Page>)"));
  // If the second read failed, value_or would give an index with no pages, which differs from the
  // two-entry one, so the check fails cleanly instead of reading a missing value.
  EXPECT_EQ(from_ofd_xml<Annotations>(*written).value_or(Annotations{}), *index);

  // The entry has a page ID but no location, so there is no part it could point to and the read
  // must fail.
  Result<Annotations> bad = from_ofd_xml<Annotations>(
      R"(<ofd:Annotations xmlns:ofd="http://www.ofdspec.org/2016"><ofd:Page PageID="1"/></ofd:Annotations>)");
  ASSERT_FALSE(bad.has_value());
  EXPECT_THAT(bad.error().display(), HasSubstr("missing field `FileLoc`"));
}

TEST(PageAnnotXml, EmptyPartRoundTrips) {
  // A part with no annotations is valid input and not an error.
  Result<PageAnnot> empty = from_ofd_xml<PageAnnot>(annots_xml(""));
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->annots.empty());
  Result<std::string> written = to_ofd_xml(*empty);
  ASSERT_TRUE(written.has_value());
  // Compares the entire output, which fixes the XML declaration, the namespace on the root and the
  // self-closed form of an empty root.
  EXPECT_EQ(*written,
            R"(<?xml version="1.0" encoding="UTF-8"?><ofd:PageAnnot xmlns:ofd="http://www.ofdspec.org/2016"/>)");
}

}  // namespace
}  // namespace ofd

namespace ofd {
namespace {

// Reads the same object text through two routes, an annotation's appearance and a page's layer,
// and expects equal records. A field handled in only one of the routes makes the comparison fail.
TEST(PageAnnotXml, TextObjectReadsAlikeInAnAppearanceAndInALayer) {
  const std::string object =
      R"(<ofd:TextObject ID="t" Boundary="0 0 1 1" Font="1" Size="3" CTM="1 0 0 1 0 0" Alpha="51">)"
      R"(<ofd:FillColor Value="170 160 165"/><ofd:TextCode X="1" DeltaX="g 2 8"> ab </ofd:TextCode></ofd:TextObject>)";
  Result<PageAnnot> annots = from_ofd_xml<PageAnnot>(
      R"(<ofd:PageAnnot xmlns:ofd="http://www.ofdspec.org/2016"><ofd:Annot ID="1" Type="Watermark" Subtype="x">)"
      R"(<ofd:Appearance Boundary="0 0 1 1">)" + object + "</ofd:Appearance></ofd:Annot></ofd:PageAnnot>");
  Result<Page> page = from_ofd_xml<Page>(
      R"(<ofd:Page xmlns:ofd="http://www.ofdspec.org/2016"><ofd:Content><ofd:Layer ID="1">)" + object +
      "</ofd:Layer></ofd:Content></ofd:Page>");
  ASSERT_TRUE(annots.has_value()) << annots.error().display();
  ASSERT_TRUE(page.has_value()) << page.error().display();
  // The layer holds its objects as a variant-like ContentObject, so the text object has to be
  // asked for by type; null means it was read as another kind.
  const TextObject* in_layer = page->content->layers[0].objects[0].get_if<TextObject>();
  ASSERT_NE(in_layer, nullptr);
  EXPECT_EQ(*annots->annots[0].appearance->text_object, *in_layer);
  // Blanks in a text run are kept, unlike those around a parameter value, which are trimmed.
  EXPECT_EQ(in_layer->text_codes[0].text, " ab ");
}

}  // namespace
}  // namespace ofd

namespace ofd {
namespace {

// Here a round trip loses data on purpose: a text object with no text codes is dropped on writing,
// and the write still succeeds.
TEST(PageAnnotXml, AppearanceTextObjectWithoutRunsIsNotWritten) {
  PageAnnot annots;
  Annotation a;
  a.id = "1";
  a.annot_type = "Stamp";
  a.subtype = "x";
  // The optional must be engaged before its members are set; the same holds for text_object below.
  a.appearance.emplace();
  a.appearance->boundary = "0 0 1 1";
  a.appearance->text_object.emplace();
  a.appearance->text_object->id = "t";
  a.appearance->text_object->boundary = "0 0 1 1";
  annots.annots.push_back(a);
  Result<std::string> written = to_ofd_xml(annots);
  ASSERT_TRUE(written.has_value());
  Result<PageAnnot> back = from_ofd_xml<PageAnnot>(*written);
  ASSERT_TRUE(back.has_value()) << *written;
  // The appearance itself survives with its boundary; only the text object inside it is gone.
  EXPECT_FALSE(back->annots[0].appearance->text_object.has_value());
}

}  // namespace
}  // namespace ofd
