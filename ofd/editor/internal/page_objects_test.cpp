/*
 * Checks the page and annotation-list steps on records built in memory, with no document or
 * package behind them. The helpers make objects and annotations that carry little more than an ID,
 * since IDs decide nearly everything tested here. Several lists repeat an ID on purpose, to show
 * that the first match is the one taken.
 */
#include "ofd/editor/internal/page_objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ofd::editor_internal {
namespace {

PathObject path(std::string id) {
  PathObject object;
  object.id = std::move(id);
  object.boundary = "0 0 1 1";
  return object;
}

Layer layer_of(std::vector<std::string> ids) {
  Layer layer;
  layer.id = "L";
  for (std::string& id : ids) layer.objects.push_back(path(std::move(id)));
  return layer;
}

TEST(NextObjectId, CountsUpPastEveryIdOfThePage) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> layers;
    const char* expected;
  };
  // The count of the first layer sets the start: "1 2 3" starts at 3, which is taken, so 4; "a b
  // c" starts at 3, which is free. An empty first layer starts at 0, and a "0" in the second layer
  // pushes it to 1.
  const std::vector<Case> cases = {
      {"ids 1 2 3", {{"1", "2", "3"}}, "4"},
      {"ids a b c", {{"a", "b", "c"}}, "3"},
      {"taken in a later layer", {{"a", "b"}, {"2", "3"}}, "4"},
      {"empty first layer", {{}, {"0"}}, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page page;
    page.content.emplace();
    for (const auto& ids : c.layers) page.content->layers.push_back(layer_of(ids));
    EXPECT_EQ(next_object_id(page), c.expected);
  }
}

TEST(NextObjectId, LooksInsideNestedComposites) {
  Page page;
  page.content.emplace();
  page.content->layers.push_back(layer_of({"x"}));
  CompositeObject inner;
  inner.id = "2";
  inner.objects.push_back(path("1"));
  CompositeObject outer;
  outer.id = "g";
  outer.objects.push_back(inner);
  page.content->layers[0].objects.push_back(outer);
  // The first layer holds "x" and "g", so counting starts at 2. The inner composite itself is "2",
  // which leaves "3"; without the descent into "g" the answer would be "2".
  EXPECT_EQ(next_object_id(page), "3");
}

TEST(NextObjectId, PageWithoutContentGetsTheDefaultLayer) {
  Page page;
  EXPECT_EQ(next_object_id(page), "0");
  ASSERT_TRUE(page.content);
  ASSERT_EQ(page.content->layers.size(), 1u);
  EXPECT_EQ(page.content->layers[0].id, "default");
}

TEST(PageObjects, AddAndRemoveTouchTopLevelObjectsOnly) {
  Page page;
  page.content.emplace();
  page.content->layers.push_back(layer_of({"a"}));
  page.content->layers.push_back(layer_of({"b", "a"}));
  CompositeObject group;
  group.id = "g";
  group.objects.push_back(path("nested"));
  add_object(page, group);
  EXPECT_EQ(page.content->layers[0].objects.size(), 2u);
  // One add raises the revision by one, so a new page starts at 1. The failed removal below must
  // leave it at 2.
  EXPECT_EQ(page.revision, 2u);
  EXPECT_TRUE(page.modified);

  EXPECT_EQ(find_object(page, "nested"), nullptr);
  EXPECT_FALSE(remove_object(page, "nested"));
  EXPECT_EQ(page.revision, 2u);
  ASSERT_TRUE(remove_object(page, "a"));  // the first layer's, not the second's
  EXPECT_EQ(page.content->layers[0].objects.size(), 1u);
  EXPECT_EQ(page.content->layers[1].objects.size(), 2u);
  EXPECT_EQ(page.revision, 3u);
}

Annotation annotation(std::string id) {
  Annotation a;
  a.id = std::move(id);
  return a;
}

TEST(NewAnnotationId, StepsUpFromTheMillisecondValueWhileTaken) {
  PageAnnot list;
  list.annots.push_back(annotation("1700000000000"));
  list.annots.push_back(annotation("1700000000001"));
  EXPECT_EQ(new_annotation_id(list, 1700000000000), "1700000000002");
  EXPECT_EQ(new_annotation_id(list, 1699999999999), "1699999999999");
  EXPECT_EQ(new_annotation_id(list, -5), "0");
  // A current Unix time in milliseconds has thirteen digits; one in seconds would have ten, so the
  // length checks the unit.
  EXPECT_EQ(new_annotation_id(list).size(), 13u);
}

TEST(PageAnnotations, ReplaceKeepsPlaceAndMissingIdsChangeNothing) {
  PageAnnot list;
  for (const char* id : {"a", "b", "a"}) list.annots.push_back(annotation(id));
  Annotation changed = annotation("b");
  changed.remark = "new";
  std::optional<Annotation> old = replace_annotation(list, "b", changed);
  ASSERT_TRUE(old);
  // The returned record is the one that stood in the list, still without the remark given to its
  // replacement.
  EXPECT_FALSE(old->remark);
  EXPECT_EQ(list.annots[1].remark, "new");
  // Copied after the replacement, so the comparison covers only the two calls with an unknown ID.
  const PageAnnot before = list;
  EXPECT_FALSE(replace_annotation(list, "zz", annotation("zz")));
  EXPECT_FALSE(remove_annotation(list, "zz"));
  EXPECT_TRUE(list == before);
  ASSERT_TRUE(remove_annotation(list, "a"));
  ASSERT_EQ(list.annots.size(), 2u);
  // Removing the first "a" from a, b, a leaves b, a; had the last one gone, "b" would be at index
  // 1.
  EXPECT_EQ(list.annots[1].id, "a");
}

}  // namespace
}  // namespace ofd::editor_internal
