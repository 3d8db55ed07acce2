/*
 * Checks the lookups and edits of an OfdDocument held in memory: pages, annotation lists and
 * resources. Each test opens a fresh two-page fixture, whose second page has the one annotation,
 * calls the document's methods and then looks at the records underneath, because page references,
 * pages and annotation lists run in parallel and must stay in step. Some tests repeat a call on a
 * default OfdDocument, which was never opened, to show the empty case.
 */
#include "ofd/document/ofd_document.h"

#include <gtest/gtest.h>

#include "ofd/content_ops/page_ops.h"
#include "ofd/document/open_package.h"
#include "ofd/document/testing/package_fixture.h"

namespace ofd {
namespace {

OfdDocument fixture_document() {
  auto doc = open_package(testing::PackageFixture().build());
  EXPECT_TRUE(doc.has_value()) << doc.error().display();
  return std::move(*doc);
}

Annotation annot(std::string id) {
  Annotation a;
  a.id = std::move(id);
  a.annot_type = "Path";
  a.subtype = "Ink";
  return a;
}

TEST(DocumentQueries, PagesTitleAndPositionsPastTheEnd) {
  OfdDocument doc = fixture_document();
  EXPECT_EQ(doc.page_count(), 2u);
  EXPECT_EQ(doc.page_indices(), (std::vector<std::size_t>{0, 1}));
  EXPECT_NE(doc.page(1), nullptr);
  EXPECT_EQ(doc.page(2), nullptr);
  EXPECT_EQ(doc.title(), "Fixture");
  EXPECT_FALSE(doc.author().has_value());
  EXPECT_EQ(doc.page_annotations(2), nullptr);
  // The cloned form gives an empty list past the end, where the pointer form above gives null.
  EXPECT_TRUE(doc.page_annotations_cloned(99).annots.empty());
  EXPECT_EQ(doc.page_annotations_cloned(1).annots.size(), 1u);
}

TEST(AddPage, NeverReusesAReferenceOrAnIdentifier) {
  OfdDocument doc = fixture_document();
  // The fixture's references use @ID 1 and 7; make "3" and its location taken too.
  doc.document.pages.page[1].id = "3";
  ASSERT_TRUE(doc.add_page(new_page("0", 210, 297)).has_value());  // "0" is taken in memory
  ASSERT_TRUE(doc.add_page(new_page("", 210, 297)).has_value());
  EXPECT_EQ(doc.page_count(), 4u);
  EXPECT_TRUE(doc.modified);

  const auto& refs = doc.document.pages.page;
  ASSERT_EQ(refs.size(), 4u);
  // The @ID is new to the whole document (the fixture's MaxUnitID is 10).
  EXPECT_EQ(refs[2].id, "11");
  // Identifiers count up from MaxUnitID 10: the first page added takes 11, the second 12, and the
  // maximum follows to 12 so that a later addition starts above both.
  EXPECT_EQ(refs[3].id, "12");
  EXPECT_EQ(doc.document.common_data.max_unit_id, 12u);
  EXPECT_EQ(refs[2].base_loc, "Pages/Page_3/Content.xml");
  EXPECT_EQ(refs[2].page_id, "P3");
  for (std::size_t i = 0; i < refs.size(); ++i) {
    for (std::size_t k = i + 1; k < refs.size(); ++k) {
      EXPECT_NE(refs[i].id, refs[k].id);
      EXPECT_NE(refs[i].base_loc, refs[k].base_loc);
    }
  }
  EXPECT_EQ(doc.document.pages.page_positions.size(), 4u);
  EXPECT_EQ(doc.page(3)->page_index, 3u);
}

TEST(RemovePage, TakesItsReferenceAndItsAnnotationsWithIt) {
  OfdDocument doc = fixture_document();
  ASSERT_EQ(doc.page_annotations(1)->annots.size(), 1u);
  ASSERT_TRUE(doc.remove_page(0).has_value());
  EXPECT_EQ(doc.page_count(), 1u);
  ASSERT_EQ(doc.document.pages.page.size(), 1u);
  EXPECT_EQ(doc.document.pages.page[0].id, "7");
  // The second page, now first, keeps its own annotation.
  ASSERT_NE(doc.page_annotations(0), nullptr);
  EXPECT_EQ(doc.page_annotations(0)->annots.size(), 1u);
  // The annotation lists shrink with the pages: two became one, so index 1 is now past the end.
  EXPECT_EQ(doc.page_annotations(1), nullptr);
  EXPECT_FALSE(doc.remove_page(5).has_value());
  EXPECT_EQ(doc.document.pages.current_index, 0u);
}

TEST(PageAnnotFiles, AddAppendsAnEntryAndRemoveKeepsListsPaired) {
  OfdDocument doc = fixture_document();
  ASSERT_TRUE(doc.add_page(new_page("new", 10, 10)).has_value());
  ASSERT_TRUE(doc.add_page_annot(2, {annot("x")}));
  const auto& refs = doc.document.annot_refs->first.pages;
  ASSERT_EQ(refs.size(), 3u);
  EXPECT_EQ(refs[2].file_loc, "Annots/Pages_2/Annotation.xml");
  // The entry's @PageID and its folder carry the index passed in, 2, not the identifier "new" the
  // page was made with.
  EXPECT_EQ(refs[2].page_id, "2");
  EXPECT_EQ(doc.document.annotations, "Annots/Annotations.xml");
  EXPECT_EQ(doc.page_annotations(2)->annots[0].id, "x");

  // The lists stand as empty, a1, x. Taking out index 1 moves x from 2 to 1, and the index entries
  // must shrink with them. Two removals at 0 then empty both sides: the index location goes, while
  // the paired record stays with nothing in it.
  doc.remove_page_annot(1);
  EXPECT_EQ(doc.document.annot_refs->second.size(), 2u);
  EXPECT_EQ(doc.document.annot_refs->first.pages.size(), 2u);
  EXPECT_EQ(doc.page_annotations(1)->annots[0].id, "x");
  doc.remove_page_annot(0);
  doc.remove_page_annot(0);
  EXPECT_FALSE(doc.document.annotations.has_value());
  EXPECT_TRUE(doc.document.annot_refs.has_value());

  OfdDocument bare;
  EXPECT_FALSE(bare.add_page_annot(0, {}));
  bare.remove_page_annot(0);
}

TEST(DocumentResources, LookupsAndAdditionsCreateAMissingPart) {
  OfdDocument doc = fixture_document();
  ASSERT_NE(doc.find_font("3"), nullptr);
  EXPECT_EQ(doc.find_multimedia("3"), nullptr);
  ASSERT_NE(doc.find_multimedia("4"), nullptr);
  EXPECT_EQ(doc.add_public_font("宋体", "SimSun", "", std::nullopt), "3");
  // Another family gets an entry of its own, not the first font.
  const std::string kai = doc.add_public_font("楷体", "KaiTi", "", std::nullopt);
  EXPECT_NE(kai, "3");
  ASSERT_NE(doc.find_font(kai), nullptr);
  EXPECT_EQ(doc.find_font(kai)->family_name, "楷体");
  // Asking again for the same font gives the identifier of the entry made above.
  EXPECT_EQ(doc.add_public_font("楷体", "KaiTi", "", std::nullopt), kai);

  OfdDocument bare;
  EXPECT_EQ(bare.find_font("1"), nullptr);
  // New resources take identifiers new to the whole document, in parts
  // that CommonData names, so that a save writes them.
  EXPECT_EQ(bare.add_document_multimedia("png", "a.png", {1}), "1");
  // One count serves both resource parts: the image took 1 in DocumentRes, so the font takes 2 in
  // PublicRes instead of starting again at 1.
  EXPECT_EQ(bare.add_public_font("SimSun", "SimSun", "", std::nullopt), "2");
  ASSERT_NE(bare.find_multimedia("1"), nullptr);
  EXPECT_EQ(bare.document.common_data.document_res, "DocumentRes.xml");
  EXPECT_EQ(bare.document.common_data.public_res, "PublicRes.xml");
}

}  // namespace
}  // namespace ofd
