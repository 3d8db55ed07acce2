/*
 * Checks the choice between a page's own box text and the default area on hand-built records, then
 * follows one page of a real package from unread to read to see its box change.
 */
#include "ofd/document/page_box.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ofd/document/open_package.h"
#include "ofd/document/testing/package_fixture.h"

namespace ofd {
namespace {

TEST(PageBoxText, APageWithoutABoxOfItsOwnTakesTheDefaultArea) {
  struct Case {
    const char* own;
    std::optional<std::string> area;
    const char* shown;
  };
  // Only blank text falls back: " \t\r\n" counts as blank and gives the default, while "not a box"
  // is kept although it cannot be parsed. With no default area, blank stays blank.
  const Case cases[] = {
      {"0 0 210 297", "0 0 100 200", "0 0 210 297"},
      {"", "0 0 100 200", "0 0 100 200"},
      {" \t\r\n", "0 0 100 200", "0 0 100 200"},
      {"", std::nullopt, ""},
      {"not a box", "0 0 100 200", "not a box"},  // its own, failing as its own
  };
  for (const Case& c : cases) {
    OfdDocument document;
    if (c.area) {
      document.document.common_data.page_area.emplace();
      document.document.common_data.page_area->physical_box = *c.area;
    }
    Page page;
    page.area.physical_box = c.own;
    // The quotes in the failure message make an empty or all-whitespace case visible.
    EXPECT_EQ(page_box_text(document, page), c.shown) << '"' << c.own << '"';
  }
}

// A page not read yet is sized by the default area; once read, by its own box.
TEST(KnownPageBox, UnreadPagesTakeTheDefaultAreaReadPagesTheirOwn) {
  testing::PackageFixture fx;
  testing::replace_first(fx.parts["Doc_0/Document.xml"], "<ofd:PublicRes>",
                      "<ofd:PageArea><ofd:PhysicalBox>0 0 100 200</ofd:PhysicalBox></ofd:PageArea>"
                      "<ofd:PublicRes>");
  auto document = open_package(fx.build());
  ASSERT_TRUE(document.has_value()) << document.error().display();
  EXPECT_EQ(known_page_box(*document, 1), (Boundary{0, 0, 100, 200}));
  // Reading brings in the page's own area, so the same call now gives 210 by 297 instead of the
  // default.
  ASSERT_TRUE(document->read_page(1).has_value());
  EXPECT_EQ(known_page_box(*document, 1), (Boundary{0, 0, 210, 297}));
  // The fixture has two pages, so index 2 is the first one past the end.
  EXPECT_EQ(known_page_box(*document, 2), std::nullopt);
}

}  // namespace
}  // namespace ofd
