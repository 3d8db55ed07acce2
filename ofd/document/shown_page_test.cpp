/*
 * Checks the combined page read on packages built in memory, once from intact parts and once with
 * both pages damaged in different ways before the archive is built.
 */
#include "ofd/document/shown_page.h"

#include <gtest/gtest.h>

#include "ofd/document/open_package.h"
#include "ofd/document/testing/package_fixture.h"

namespace ofd {
namespace {

TEST(ReadShownPage, GivesThePagesBoxAndText) {
  auto document = open_package(testing::PackageFixture().build());
  ASSERT_TRUE(document.has_value()) << document.error().display();
  // Index 1 is the second page: the first one says "Hello", so counting from one or mixing up
  // pages would show.
  auto shown = read_shown_page(*document, 1);
  ASSERT_TRUE(shown.has_value()) << shown.error().display();
  EXPECT_EQ(shown->box, (Boundary{0, 0, 210, 297}));
  EXPECT_EQ(shown->text, "World");
}

// Each failure keeps the text of the step that failed: the page's read, or
// the parse of its box.
TEST(ReadShownPage, FailsWithTheReadsOrTheBoxsOwnText) {
  testing::PackageFixture fx;
  testing::replace_first(fx.parts["Doc_0/Pages/Page_0/Content.xml"], "0 0 210 297", "0 0 210");
  fx.parts["Doc_0/Pages/Page_1/Content.xml"] = "<ofd:Page xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:Area>";
  auto document = open_package(fx.build());
  // Opening succeeds although both pages are damaged, so the errors below come from reading one
  // page.
  ASSERT_TRUE(document.has_value()) << document.error().display();

  auto bad_box = read_shown_page(*document, 0);
  ASSERT_FALSE(bad_box.has_value());
  // Comparing with the parser's own message keeps this true if its wording changes.
  EXPECT_EQ(bad_box.error().display(), Boundary::parse("0 0 210").error());

  auto damaged = read_shown_page(*document, 1);
  ASSERT_FALSE(damaged.has_value());
  EXPECT_EQ(damaged.error().display(), document->read_page(1).error().display());
}

}  // namespace
}  // namespace ofd
