/*
 * Checks the annotation list operations and the identifiers of new annotations on small lists
 * built in memory. A helper makes link annotations that differ in identifier and remark, so a test
 * can tell two entries with the same identifier apart. The last test covers the box of an
 * annotation without an appearance, with a complete box text and with one that is a number short.
 */
#include "ofd/content_ops/page_annot_ops.h"

#include <gtest/gtest.h>

namespace ofd {
namespace {

Annotation annot(std::string id, std::string remark = "") {
  Annotation a;
  a.id = std::move(id);
  a.annot_type = "Link";
  a.subtype = "URI";
  if (!remark.empty()) a.remark = std::move(remark);
  return a;
}

TEST(AnnotationId, IsTheMillisecondClockAndUniqueInItsList) {
  const std::string id = new_annotation_id();
  // A millisecond count has 13 digits from September 2001 until the year 2286, so this depends on
  // the machine's clock being set.
  EXPECT_EQ(id.size(), 13u);
  EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);

  PageAnnot list;
  // Several rounds can fall within one millisecond, so it is the check against the list that keeps
  // these identifiers apart.
  for (int i = 0; i < 5; ++i) push_annotation(list, annot(new_annotation_id(list)));
  for (std::size_t i = 0; i < list.annots.size(); ++i) {
    for (std::size_t k = i + 1; k < list.annots.size(); ++k) {
      EXPECT_NE(list.annots[i].id, list.annots[k].id);
    }
  }
}

TEST(PageAnnotList, FindRemoveAndReplaceByFirstMatch) {
  PageAnnot list;
  push_annotation(list, annot("a", "first"));
  push_annotation(list, annot("b"));
  push_annotation(list, annot("a", "second"));

  ASSERT_NE(find_annotation(list, "a"), nullptr);
  EXPECT_EQ(find_annotation(list, "a")->remark, "first");
  EXPECT_EQ(find_annotation(list, "A"), nullptr);

  const auto old = replace_annotation(list, "b", annot("b", "new"));
  ASSERT_TRUE(old.has_value());
  EXPECT_FALSE(old->remark.has_value());
  EXPECT_EQ(list.annots[1].remark, "new");
  EXPECT_FALSE(replace_annotation(list, "zz", annot("zz")).has_value());
  EXPECT_EQ(list.annots.size(), 3u);

  const auto removed = remove_annotation(list, "a");
  ASSERT_TRUE(removed.has_value());
  EXPECT_EQ(removed->remark, "first");
  // With the first "a" gone, "b" moves up to index 0; the second "a" stays in the list.
  EXPECT_EQ(list.annots[0].id, "b");
  EXPECT_FALSE(remove_annotation(list, "zz").has_value());
}

TEST(AppearanceBoundary, ZeroWithoutAppearanceAndAnErrorForBadText) {
  Annotation a = annot("a");
  auto none = appearance_boundary(a);
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ(*none, (Boundary{0, 0, 0, 0}));
  a.appearance.emplace();
  a.appearance->boundary = "1 2 3 4";
  EXPECT_EQ(*appearance_boundary(a), (Boundary{1, 2, 3, 4}));
  a.appearance->boundary = "1 2 3";
  EXPECT_FALSE(appearance_boundary(a).has_value());
}

}  // namespace
}  // namespace ofd
