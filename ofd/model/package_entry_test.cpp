/*
 * Passes literal XML through from_ofd_xml<OFD>, checks the resulting fields, and sends the record
 * back through to_ofd_xml. The round-trip cases compare the written text or a reread record, so a
 * field that is read but lost on writing shows up as a mismatch. Failing input is judged by the
 * display text of the error, which names the field concerned. The tests share no state beyond the
 * constant kMinimal.
 */
#include "ofd/model/package_entry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ofd {
namespace {

// Spelled just as the writer spells it, with declaration, ofd prefix and namespace, so
// ReadsAndWritesOneLine can expect the same characters back.
constexpr std::string_view kMinimal =
    R"(<?xml version="1.0" encoding="UTF-8"?><ofd:OFD xmlns:ofd="http://www.ofdspec.org/2016" Version="1.0">)"
    R"(<ofd:DocBody><ofd:DocInfo><ofd:DocID>id1</ofd:DocID><ofd:Title>T</ofd:Title></ofd:DocInfo>)"
    R"(<ofd:DocRoot>Doc_0/Document.xml</ofd:DocRoot></ofd:DocBody></ofd:OFD>)";

// DocType is the field to watch: it is mapped with kAlways, yet a part read without it has to come
// out without it.
TEST(PackageEntry, ReadsAndWritesOneLine) {
  auto ofd = from_ofd_xml<OFD>(kMinimal);
  ASSERT_TRUE(ofd.has_value()) << ofd.error().display();
  EXPECT_EQ(ofd->version, "1.0");
  EXPECT_EQ(ofd->doc_type, std::nullopt);
  EXPECT_EQ(ofd->doc_body.doc_info.doc_id, "id1");
  EXPECT_EQ(ofd->doc_body.doc_info.title, "T");
  EXPECT_EQ(ofd->doc_body.doc_root.value, "Doc_0/Document.xml");
  EXPECT_EQ(ofd->doc_body.signatures, std::nullopt);

  auto text = to_ofd_xml(*ofd);
  ASSERT_TRUE(text.has_value());
  // An absent DocType of a part read is not added.
  EXPECT_EQ(*text,
            R"(<?xml version="1.0" encoding="UTF-8"?><ofd:OFD xmlns:ofd="http://www.ofdspec.org/2016" Version="1.0">)"
            R"(<ofd:DocBody><ofd:DocInfo><ofd:DocID>id1</ofd:DocID><ofd:Title>T</ofd:Title></ofd:DocInfo>)"
            R"(<ofd:DocRoot>Doc_0/Document.xml</ofd:DocRoot></ofd:DocBody></ofd:OFD>)");
  // A second pass shows that writing is stable: rereading the output and writing it again gives
  // the same characters.
  auto back = from_ofd_xml<OFD>(*text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->doc_type, std::nullopt);
  EXPECT_EQ(*to_ofd_xml(*back), *text);
}

// OFD's defaulted operator== compares each member, kept included, so a variant passes only if its
// prefixes leave no difference in the record. The expected record is dereferenced unchecked and
// relies on kMinimal being readable.
TEST(PackageEntry, PrefixesAreMatchedOnTheLocalName) {
  const OFD expected = *from_ofd_xml<OFD>(kMinimal);
  const char* variants[] = {
      "<OFD Version='1.0'><DocBody><DocInfo><DocID>id1</DocID><Title>T</Title></DocInfo>"
      "<DocRoot>Doc_0/Document.xml</DocRoot></DocBody></OFD>",
      "<x:OFD xmlns:x='urn:x' x:Version='1.0'><x:DocBody><x:DocInfo><x:DocID>id1</x:DocID>"
      "<x:Title>T</x:Title></x:DocInfo><x:DocRoot>Doc_0/Document.xml</x:DocRoot></x:DocBody></x:OFD>",
      // The prefix is removed as text, so a bare end tag still closes it.
      "<ofd:OFD Version='1.0'><ofd:DocBody><ofd:DocInfo><ofd:DocID>id1</DocID><ofd:Title>T</Title>"
      "</DocInfo><ofd:DocRoot>Doc_0/Document.xml</DocRoot></DocBody></OFD>",
  };
  for (const char* v : variants) {
    auto ofd = from_ofd_xml<OFD>(v);
    ASSERT_TRUE(ofd.has_value()) << v << ": " << ofd.error().display();
    EXPECT_EQ(*ofd, expected) << v;
  }
  // Any other prefix must match on both tags.
  EXPECT_FALSE(from_ofd_xml<OFD>("<x:OFD Version='1'><x:DocBody/></OFD>").has_value());
}

TEST(PackageEntry, ReadFailuresBecomeConversionErrors) {
  struct Case {
    const char* xml;
    const char* field;
  };
  // DocRoot is defaulted only when absent; once present, an empty or white-space-only one fails
  // for its missing text. For `a<b/>`, read_keywords fails the text form, finds no Keyword child
  // in the list form, and reads the text form again just to return that failure, hence the
  // complaint about `b`.
  const Case cases[] = {
      {"<OFD Version='1.0'/>", "missing field `DocBody`"},
      {"<OFD Version='1.0'><DocBody><DocRoot>a</DocRoot></DocBody></OFD>", "missing field `DocInfo`"},
      {"<OFD Version='1.0'><DocBody><DocInfo><DocID>x</DocID></DocInfo><DocInfo/><DocRoot>a</DocRoot></DocBody></OFD>",
       "duplicate field `DocInfo`"},
      {"<OFD Version='1.0'><DocBody><DocInfo><DocID>x</DocID></DocInfo><DocRoot/></DocBody></OFD>",
       "missing field `$value`"},
      {"<OFD Version='1.0'><DocBody><DocInfo><DocID>x</DocID></DocInfo><DocRoot> </DocRoot></DocBody></OFD>",
       "missing field `$value`"},
      {"<OFD><DocBody><DocInfo><DocID>x</DocID></DocInfo><DocRoot>r</DocRoot></DocBody></OFD>",
       "missing field `@Version`"},
      // Nested failures come in document order, before the enclosing element's checks.
      {"<OFD><DocBody/></OFD>", "missing field `DocInfo`"},
      {"<OFD Version='1'><DocBody><DocInfo><DocID>x</DocID></DocInfo><DocRoot>r</DocRoot><DocRoot>s</DocRoot>"
       "</DocBody></OFD>",
       "duplicate field `DocRoot`"},
      {"<OFD Version='1'><DocBody><DocInfo><DocID>x</DocID><Keywords>a<b/></Keywords></DocInfo>"
       "<DocRoot>r</DocRoot></DocBody></OFD>",
       "unexpected element `b`, expected text"},
      {"<OFD Version='1'><DocBody><DocInfo><DocID>x</DocID><CustomDatas><CustomData>v</CustomData>"
       "</CustomDatas></DocInfo><DocRoot>r</DocRoot></DocBody></OFD>",
       "missing field `@Name`"},
  };
  for (const auto& c : cases) {
    auto r = from_ofd_xml<OFD>(c.xml);
    ASSERT_FALSE(r.has_value()) << c.xml;
    EXPECT_EQ(r.error().kind(), OfdError::Kind::kConversion);
    EXPECT_EQ(r.error().display(), std::string("Conversion:from_str XML解析错误: ") + c.field)
        << c.xml;
  }
}

// One input gathers the lenient cases: a byte order mark, an unmodelled attribute and element,
// empty elements and repeated ones. Extra and Unknown must survive into the output, while the text
// `t` of the second Signatures is dropped because read_signature keeps only the ID.
TEST(PackageEntry, ListsOptionalTextsAndSkippedElements) {
  auto ofd = from_ofd_xml<OFD>(
      "\xEF\xBB\xBF<ofd:OFD Version='1.1' DocType='OFD' Extra='x'><ofd:DocBody><ofd:DocInfo>"
      "<ofd:DocID>x</ofd:DocID><ofd:Title/><ofd:Keywords>a</ofd:Keywords><ofd:Keywords/>"
      "<ofd:Keywords>c</ofd:Keywords><ofd:Unknown>u</ofd:Unknown><ofd:CustomDatas/></ofd:DocInfo>"
      "<ofd:DocRoot>r</ofd:DocRoot><ofd:Signatures ID='s1'/><ofd:Signatures ID='s2'>t</ofd:Signatures>"
      "</ofd:DocBody></ofd:OFD>");
  ASSERT_TRUE(ofd.has_value()) << ofd.error().display();
  const DocInfo& info = ofd->doc_body.doc_info;
  EXPECT_EQ(info.title, "");
  // read_keywords pushes one entry per plain Keywords element and turns missing text into an empty
  // string, so the middle entry holds its place.
  EXPECT_EQ(info.keywords, (std::vector<std::string>{"a", "", "c"}));
  ASSERT_TRUE(info.custom_datas.has_value());
  EXPECT_TRUE(info.custom_datas->custom_data.empty());
  EXPECT_EQ(ofd->doc_body.signatures, (std::vector<Signature>{{"s1"}, {"s2"}}));
  EXPECT_EQ(*to_ofd_xml(*ofd),
            R"(<?xml version="1.0" encoding="UTF-8"?><ofd:OFD xmlns:ofd="http://www.ofdspec.org/2016" Version="1.1" DocType="OFD" Extra="x">)"
            R"(<ofd:DocBody><ofd:DocInfo><ofd:DocID>x</ofd:DocID><ofd:Title/><ofd:Keywords>a</ofd:Keywords>)"
            R"(<ofd:Keywords/><ofd:Keywords>c</ofd:Keywords><ofd:Unknown>u</ofd:Unknown><ofd:CustomDatas/></ofd:DocInfo><ofd:DocRoot>r</ofd:DocRoot>)"
            R"(<ofd:Signatures ID="s1"/><ofd:Signatures ID="s2"/></ofd:DocBody></ofd:OFD>)");

  // Empty lists write nothing and read back as none.
  OFD copy = *ofd;
  // A list that is set but empty has no element to stand for it in the XML, so after rereading it
  // cannot be told from an absent one.
  copy.doc_body.signatures = std::vector<Signature>{};
  copy.doc_body.doc_info.keywords = std::vector<std::string>{};
  auto again = from_ofd_xml<OFD>(*to_ofd_xml(copy));
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->doc_body.signatures, std::nullopt);
  EXPECT_EQ(again->doc_body.doc_info.keywords, std::nullopt);
}

// Real packages name the signatures part as the text of a Signatures element
// without ID; the location is kept beside the ID form and written back.
TEST(PackageEntry, SignaturesLocationIsKept) {
  auto ofd = from_ofd_xml<OFD>(
      "<OFD Version='1'><DocBody><DocInfo><DocID>x</DocID></DocInfo><DocRoot>r</DocRoot>"
      "<Signatures>Doc_0/Signs/Signatures.xml</Signatures></DocBody></OFD>");
  ASSERT_TRUE(ofd.has_value()) << ofd.error().display();
  // Without an ID, read_signature does not create the list, so signatures stays none instead of
  // becoming an empty vector.
  EXPECT_EQ(ofd->doc_body.signatures, std::nullopt);
  EXPECT_EQ(ofd->doc_body.signatures_location, "Doc_0/Signs/Signatures.xml");
  auto written = to_ofd_xml(*ofd);
  ASSERT_TRUE(written.has_value());
  EXPECT_THAT(*written, ::testing::HasSubstr("<ofd:DocRoot>r</ofd:DocRoot>"
                                  "<ofd:Signatures>Doc_0/Signs/Signatures.xml</ofd:Signatures></ofd:DocBody>"));
  EXPECT_EQ(from_ofd_xml<OFD>(*written)->doc_body, ofd->doc_body);

  // Each of read_signature's three outcomes appears once: text alone sets the location, an ID adds
  // a reference, and an element with neither is dropped. Location and references sit in separate
  // members, so comparing the reread body does not depend on the order in which they were written.
  auto mixed = from_ofd_xml<OFD>(
      "<OFD Version='1'><DocBody><DocInfo><DocID>x</DocID></DocInfo><DocRoot>r</DocRoot>"
      "<Signatures>s.xml</Signatures><Signatures ID='s1'/><Signatures/></DocBody></OFD>");
  ASSERT_TRUE(mixed.has_value());
  EXPECT_EQ(mixed->doc_body.signatures, (std::vector<Signature>{{"s1"}}));
  EXPECT_EQ(mixed->doc_body.signatures_location, "s.xml");
  EXPECT_EQ(from_ofd_xml<OFD>(*to_ofd_xml(*mixed))->doc_body, mixed->doc_body);
}

// An empty location in memory makes the write fail, matching the reader, which rejects an empty
// DocRoot element.
TEST(PackageEntry, EmptyRequiredTextsFailTheWrite) {
  auto ofd = *from_ofd_xml<OFD>(kMinimal);
  ofd.doc_body.doc_root.value.clear();
  auto text = to_ofd_xml(ofd);
  ASSERT_FALSE(text.has_value());
  EXPECT_EQ(text.error().display(),
            "Conversion:序列化失败: required text `$value` of `DocRoot` is empty");

  // Starts again from kMinimal because the cleared DocRoot would make the next write fail as well.
  ofd = *from_ofd_xml<OFD>(kMinimal);
  // A custom datum may be empty: it is written so and reads back empty.
  ofd.doc_body.doc_info.custom_datas = CustomDatasContainer{{{"name", "", {}}}, {}};
  ASSERT_TRUE(to_ofd_xml(ofd).has_value());
  EXPECT_EQ(from_ofd_xml<OFD>(*to_ofd_xml(ofd))->doc_body.doc_info.custom_datas->custom_data.at(0).value, "");
}

}  // namespace
}  // namespace ofd
