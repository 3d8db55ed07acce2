/*
 * Checks how page items are built from objects and annotations, then how they are picked by point
 * and by rectangle. Most tests work on small hand-made lists whose coordinates sit on or just past
 * an edge. The last one loads a sample document through the page view fixture to check the joined
 * list of a real page.
 */
#include "app/components/page_view/page_items.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/components/page_view/testing/page_view_fixture.h"

namespace app {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;

// Gives the geometry tests an item where only the id, the box and at times the kind matter; the
// rest is fixed at page 0 with no rotation or transform.
SelectionItem item(std::string id, ofd::Boundary box,
                   SelectionItemType type = SelectionItemType::kPath) {
  return SelectionItem{.id = std::move(id), .type_ = type, .boundary = box, .rotation = 0, .page_index = 0, .transform = std::nullopt};
}

ofd::ContentObject text_object(std::string id, std::string box) {
  ofd::TextObject t;
  t.id = std::move(id);
  t.boundary = std::move(box);
  return t;
}

// Six objects go in and three come out. Object 4 has text that does not parse as a box, while 5
// and 6 hold a NaN and an infinity, which must be refused even if the number parser accepts them.
TEST(PageItemsTest, ObjectCandidatesKeepOrderKindAndSkipMalformedBoxes) {
  ofd::PathObject path;
  path.id = "2";
  path.boundary = "1 2 3 4";
  ofd::CompositeObject composite;
  composite.id = "3";
  composite.boundary = "0 0 5 5";
  std::vector<ofd::ContentObject> objects = {text_object("1", "10 20 30 40"), path, composite,
                                             text_object("4", "not a box"),
                                             text_object("5", "nan 0 1 1"),
                                             text_object("6", "0 0 inf 1")};
  // object_candidates takes a span of pointers, so the objects vector must stay alive and
  // unchanged while refs is in use.
  std::vector<const ofd::ContentObject*> refs;
  for (const auto& o : objects) refs.push_back(&o);

  // Page 7 is an arbitrary index that must come back unchanged in each item.
  auto items = object_candidates(7, refs);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0], (SelectionItem{"1", SelectionItemType::kText, {10, 20, 30, 40}, 0, 7, {}}));
  EXPECT_EQ(items[1].type_, SelectionItemType::kPath);
  EXPECT_EQ(items[2].type_, SelectionItemType::kUnknown);
  EXPECT_EQ(items[2].id, "3");
}

// Annotation a2 has no appearance and must still yield an item, unlike an object with a malformed
// box.
TEST(PageItemsTest, AnnotationCandidatesUseTheAppearanceBoxOrZero) {
  ofd::Annotation with_box;
  with_box.id = "a1";
  with_box.appearance = ofd::Appearance{};
  with_box.appearance->boundary = "5 6 7 8";
  ofd::Annotation without;
  without.id = "a2";
  auto items = annotation_candidates(1, std::vector<ofd::Annotation>{with_box, without});
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0], (SelectionItem{"a1", SelectionItemType::kAnnotation, {5, 6, 7, 8}, 0, 1, {}}));
  EXPECT_EQ(items[1].boundary, (ofd::Boundary{0, 0, 0, 0}));
}

TEST(PageItemsTest, HitTestTakesTheLastItemContainingThePointEdgesIncluded) {
  std::vector<SelectionItem> items = {item("under", {0, 0, 50, 50}), item("over", {10, 10, 20, 20}),
                                      item("note", {40, 40, 10, 10}, SelectionItemType::kAnnotation)};
  struct Case {
    double x, y;
    const char* expected;  // null: no hit
  };
  // The point (15, 15) lies in both "under" and "over", and the later item wins. (10, 10) and (30,
  // 30) are opposite corners of "over", since 10 + 20 = 30. (50, 50) is the far corner of both
  // "under" and "note", and 50.01 is just past it.
  const Case cases[] = {
      {5, 5, "under"}, {15, 15, "over"}, {10, 10, "over"},   {30, 30, "over"},
      {45, 45, "note"}, {50, 50, "note"}, {50.01, 50, nullptr}, {-1, 0, nullptr},
  };
  for (const Case& c : cases) {
    auto hit = hit_test(items, c.x, c.y);
    if (c.expected == nullptr) {
      EXPECT_FALSE(hit) << c.x << "," << c.y;
    } else {
      ASSERT_TRUE(hit) << c.x << "," << c.y;
      EXPECT_EQ(hit->id, c.expected);
    }
  }
}

// Item "a" spans 10 to 20 on both axes, so a rectangle of the same size holds it exactly. Item "b"
// spans 15 to 25 and merely overlaps that rectangle, which is not enough.
TEST(PageItemsTest, ItemsInsideNeedTheWholeBoxInTheRectangle) {
  std::vector<SelectionItem> items = {item("a", {10, 10, 10, 10}), item("b", {15, 15, 10, 10}),
                                      item("c", {30, 30, 1, 1})};
  EXPECT_THAT(items_inside({10, 10, 10, 10}, items), ElementsAre(Field(&SelectionItem::id, "a")));
  // Starting at x 11 cuts one millimetre off the left of "a", although the right edge is still 11
  // + 9 = 20.
  EXPECT_TRUE(items_inside({11, 10, 9, 10}, items).empty());
  EXPECT_THAT(items_inside({0, 0, 100, 100}, items),
              ElementsAre(Field(&SelectionItem::id, "a"), Field(&SelectionItem::id, "b"),
                          Field(&SelectionItem::id, "c")));
}

class PageSelectionItemsTest : public testing::PageViewTest {};

TEST_F(PageSelectionItemsTest, ObjectsComeFirstThenAnnotationsOfTheSamePage) {
  EXPECT_TRUE(page_selection_items(doc(), 0).empty());  // no editor
  load("ofdrw-conv-invoice-example.ofd");
  auto items = page_selection_items(doc(), 0);
  // At least three items are required so that the checks on the first and last entries look at
  // different items.
  ASSERT_GT(items.size(), 2u);
  EXPECT_NE(items.front().type_, SelectionItemType::kAnnotation);
  EXPECT_EQ(items.back().type_, SelectionItemType::kAnnotation);
  for (const auto& i : items) EXPECT_EQ(i.page_index, 0u);
  EXPECT_TRUE(page_selection_items(doc(), 5).empty());  // no such page
}

}  // namespace
}  // namespace app
