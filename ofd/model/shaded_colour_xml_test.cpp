// Colours that paint with a shading or pattern child, with or without a
// @Value beside it, are written back as they were read: the part read and
// written again holds the same elements, each shading exactly once.
#include <gtest/gtest.h>

#include <string>

#include "ofd/document/open_package.h"
#include "ofd/model/annotation.h"
#include "ofd/model/page.h"
#include "ofd/package/testing/sample_file.h"
#include "ofd/xml/ofd_xml.h"
#include "ofd/xml/testing/xml_compare.h"

namespace ofd {
namespace {

std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

template <class T>
void expect_written_as_read(const std::string& file, const std::string& entry, const std::string& element) {
  SCOPED_TRACE(file + " " + entry);
  auto doc = open_package(testing::read_sample(file));
  ASSERT_TRUE(doc) << doc.error().display();
  auto original = doc->package->read_text(entry);
  ASSERT_TRUE(original);
  ::testing::internal::CaptureStderr();
  auto record = from_ofd_xml<T>(*original);
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(record) << record.error().display();
  auto written = to_ofd_xml(*record);
  ASSERT_TRUE(written);
  EXPECT_EQ(testing::xml_difference(*original, *written), "");
  EXPECT_EQ(occurrences(*written, element), occurrences(*original, element));
  EXPECT_GT(occurrences(*written, element), 0u);
}

TEST(ShadedColourXmlTest, ShadingsAndPatternsAreWrittenBackAsRead) {
  // A pattern cell behind the stand-in Value "0 0 0", in an annotation.
  expect_written_as_read<PageAnnot>("ofdrw-conv-pattern.ofd", "Doc_0/Annots/Page_0/Annotation.xml", "Pattern ");
  // An axial shading in a FillColor without Value.
  expect_written_as_read<Page>("xilou-path-axialshd.ofd", "Doc_0/Pages/Page_0/Content.xml", "AxialShd ");
  // A radial shading behind a Value, in a template page.
  expect_written_as_read<Page>("ofdrw-conv-testPathClip.ofd", "Doc_0/TPLS/TPL_0/Content.xml", "RadialShd ");
}

}  // namespace
}  // namespace ofd
