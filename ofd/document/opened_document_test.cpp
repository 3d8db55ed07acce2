/*
 * Runs open_document on a fixture package edited in memory and on four bytes that are no package,
 * comparing the failure with that of open_package itself.
 */
#include "ofd/document/opened_document.h"

#include <gtest/gtest.h>

#include <vector>

#include "ofd/document/open_package.h"
#include "ofd/document/testing/package_fixture.h"

namespace ofd {
namespace {

TEST(OpenDocument, GivesTheDocumentWithItsTitleAuthorAndPageBoxes) {
  testing::PackageFixture fx;
  testing::replace_first(fx.parts["OFD.xml"], "</ofd:Title>", "</ofd:Title><ofd:Author>Ann</ofd:Author>");
  // With the default area placed before PublicRes, both unread pages report 100 by 200, though
  // neither has given a box of its own yet.
  testing::replace_first(fx.parts["Doc_0/Document.xml"], "<ofd:PublicRes>",
                      "<ofd:PageArea><ofd:PhysicalBox>0 0 100 200</ofd:PhysicalBox></ofd:PageArea>"
                      "<ofd:PublicRes>");
  auto opened = open_document(fx.build());
  ASSERT_TRUE(opened.has_value()) << opened.error().display();
  EXPECT_EQ(opened->title, "Fixture");
  EXPECT_EQ(opened->author, "Ann");
  EXPECT_EQ(opened->document.page_count(), 2u);
  // Sized before any page part is read.
  EXPECT_EQ(opened->page_boxes,
            (std::vector<std::optional<Boundary>>(2, Boundary{0, 0, 100, 200})));
  EXPECT_FALSE(opened->document.page_is_read(0));
}

TEST(OpenDocument, FailsAsTheOpenOfThePackageDoes) {
  const std::vector<std::uint8_t> not_a_package = {'P', 'K', 0, 0};
  auto opened = open_document(not_a_package);
  ASSERT_FALSE(opened.has_value());
  // The expected message comes from a direct open of the same bytes, so rewording the error leaves
  // this test passing.
  EXPECT_EQ(opened.error().display(), open_package(not_a_package).error().display());
}

}  // namespace
}  // namespace ofd
