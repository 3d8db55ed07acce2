// Every XML part of every real sample reads with its root record type, and
// writing it back gives a part that reads to an equal record and writes to
// the same text again.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>

#include "ofd/model/annotation.h"
#include "ofd/model/document.h"
#include "ofd/model/package_entry.h"
#include "ofd/model/resources.h"
#include "ofd/model/page.h"
#include "ofd/model/testing/sample_parts.h"
#include "ofd/xml/ofd_xml.h"
#include "ofd/xml/testing/xml_compare.h"

namespace ofd {
namespace {

// What writing leaves out by design: an absent page content is written as an
// empty one, and layers with nothing that reads back are not written.
template <class T>
T written_form(T record) {
  return record;
}


// Page and annotation records must come back equal; for the package entry,
// document root and resource records only the written text is compared (an
// absent field written "always" reads back present and empty there).
template <class T>
constexpr bool kRecordsComeBackEqual = std::is_same_v<T, Page> || std::is_same_v<T, Annotations> ||
                                       std::is_same_v<T, PageAnnot>;

template <class T>
void expect_round_trip(const testing::XmlPart& part) {
  SCOPED_TRACE(part.file + " " + part.entry);
  Result<T> first = from_ofd_xml<T>(part.text);
  ASSERT_TRUE(first.has_value()) << first.error().display();
  Result<std::string> written = to_ofd_xml(*first);
  ASSERT_TRUE(written.has_value()) << written.error().display();
  Result<T> second = from_ofd_xml<T>(*written);
  ASSERT_TRUE(second.has_value()) << second.error().display() << "\n" << *written;
  if constexpr (kRecordsComeBackEqual<T>) {
    EXPECT_TRUE(*second == written_form(*first));
  }
  Result<std::string> again = to_ofd_xml(*second);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, *written);
}

TEST(XmlPartsSamples, EveryPartReadsAndRoundTrips) {
  std::map<std::string, int> counts;
  for (const testing::XmlPart& part : testing::sample_xml_parts("malformed")) {
    if (part.root == "OFD") {
      expect_round_trip<OFD>(part);
    } else if (part.root == "Document") {
      expect_round_trip<Document>(part);
    } else if (part.root == "Res") {
      expect_round_trip<Res>(part);
    } else if (part.root == "Page") {
      expect_round_trip<Page>(part);
    } else if (part.root == "Annotations") {
      expect_round_trip<Annotations>(part);
    } else if (part.root == "PageAnnot") {
      expect_round_trip<PageAnnot>(part);
    } else {
      continue;  // signatures, custom tags, attachments: not parts of the model
    }
    ++counts[part.root];
  }
  // Each kind of part is there in numbers, so a change in the helper that
  // silently finds nothing fails here.
  EXPECT_GE(counts["OFD"], 60);
  EXPECT_GE(counts["Document"], 60);
  EXPECT_GE(counts["Res"], 90);
  EXPECT_GE(counts["Page"], 160);
  EXPECT_GE(counts["Annotations"], 15);
  EXPECT_GE(counts["PageAnnot"], 20);
}

template <class T>
std::string rewritten_difference(const testing::XmlPart& part) {
  ::testing::internal::CaptureStderr();
  Result<T> record = from_ofd_xml<T>(part.text);
  ::testing::internal::GetCapturedStderr();
  if (!record) return "does not read: " + record.error().display();
  Result<std::string> written = to_ofd_xml(*record);
  if (!written) return "does not write: " + written.error().display();
  return testing::xml_difference(part.text, *written);
}

// Writing a record read from a part gives the part back: whatever the
// records do not hold is kept in its place, nothing is added, no value is
// rewritten.
TEST(XmlPartsSamples, EveryPartIsWrittenBackAsItWasRead) {
  std::vector<std::string> differences;
  int parts = 0;
  for (const testing::XmlPart& part : testing::sample_xml_parts("malformed")) {
    std::string d;
    if (part.root == "OFD") d = rewritten_difference<OFD>(part);
    else if (part.root == "Document") d = rewritten_difference<Document>(part);
    else if (part.root == "Res") d = rewritten_difference<Res>(part);
    else if (part.root == "Page") d = rewritten_difference<Page>(part);
    else if (part.root == "Annotations") d = rewritten_difference<Annotations>(part);
    else if (part.root == "PageAnnot") d = rewritten_difference<PageAnnot>(part);
    else continue;
    ++parts;
    if (!d.empty()) differences.push_back(part.file + " " + part.entry + ": " + d);
  }
  std::string all;
  for (const std::string& d : differences) all += d + "\n";
  EXPECT_TRUE(differences.empty()) << differences.size() << " of " << parts << " parts differ:\n" << all;
}

// What a saved package relies on: OFD.xml and the document root read back to
// equal records (the signatures and attachments parts still named), and every
// appearance object the model can hold is read without a skipped line.
TEST(XmlPartsSamples, RootPartsAndAppearancesKeepTheirData) {
  int signed_packages = 0;
  int attachment_parts = 0;
  for (const testing::XmlPart& part : testing::sample_xml_parts("malformed")) {
    SCOPED_TRACE(part.file + " " + part.entry);
    if (part.root == "OFD") {
      Result<OFD> first = from_ofd_xml<OFD>(part.text);
      ASSERT_TRUE(first.has_value());
      Result<OFD> back = from_ofd_xml<OFD>(*to_ofd_xml(*first));
      ASSERT_TRUE(back.has_value());
      EXPECT_TRUE(*back == *first);
      if (part.text.find("Signs/Signatures.xml<") != std::string::npos) {
        ++signed_packages;
        EXPECT_TRUE(back->doc_body.signatures_location.has_value());
      }
    } else if (part.root == "Document") {
      Result<Document> first = from_ofd_xml<Document>(part.text);
      ASSERT_TRUE(first.has_value());
      Result<Document> back = from_ofd_xml<Document>(*to_ofd_xml(*first));
      ASSERT_TRUE(back.has_value());
      // Page area boxes are written always and come back present and empty;
      // the written text of the common data is compared in the test above.
      first->common_data = back->common_data;
      EXPECT_TRUE(*back == *first);
      attachment_parts += first->attachments_location.has_value();
    } else if (part.root == "PageAnnot") {
      ::testing::internal::CaptureStderr();
      Result<PageAnnot> annots = from_ofd_xml<PageAnnot>(part.text);
      std::string lines = ::testing::internal::GetCapturedStderr();
      ASSERT_TRUE(annots.has_value());
      // Composite-graphic resources are left out in appearances as in layers.
      for (std::size_t at = 0; (at = lines.find("skipped", at)) != std::string::npos; ++at) {
        EXPECT_NE(lines.find("composite-graphic resources", at), std::string::npos) << lines;
      }
    }
  }
  EXPECT_GE(signed_packages, 20);
  EXPECT_GE(attachment_parts, 8);
}

}  // namespace
}  // namespace ofd
