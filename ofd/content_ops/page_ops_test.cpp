/*
 * Tests page editing, glyph positions, the loaded-page collection and the copying of page records,
 * using pages built in memory. Small helpers wrap text, path and composite records as content
 * objects, and another spreads lists of objects over numbered layers. The cases lean on edges:
 * absent content, missing layers, repeated identifiers, hidden layers and nested composites.
 */
#include "ofd/content_ops/page_ops.h"

#include <gtest/gtest.h>

#include "ofd/content_ops/page_collection.h"
#include "ofd/content_ops/text_ops.h"

namespace ofd {
namespace {

ContentObject text_object(std::string id, std::string text) {
  TextObject t;
  t.id = std::move(id);
  t.boundary = "0 0 10 10";
  TextCode code;
  code.text = std::move(text);
  t.text_codes.push_back(std::move(code));
  return ContentObject{std::move(t)};
}

ContentObject path_object(std::string id) {
  PathObject p;
  p.id = std::move(id);
  p.boundary = "0 0 1 1";
  return ContentObject{std::move(p)};
}

// The children are full content objects themselves, so calls can be nested to build composites of
// any depth.
ContentObject composite(std::string id, std::vector<ContentObject> children) {
  CompositeObject c;
  c.id = std::move(id);
  c.boundary = "0 0 1 1";
  c.objects = std::move(children);
  return ContentObject{std::move(c)};
}

Page page_with_layers(std::vector<std::vector<ContentObject>> layers) {
  Page page = new_page("p", 210, 297);
  int n = 0;
  for (auto& objects : layers) {
    Layer layer = new_layer("L" + std::to_string(n++), 0);
    layer.objects = std::move(objects);
    // Dereferencing the content relies on new_page having created it.
    page.content->layers.push_back(std::move(layer));
  }
  return page;
}

TEST(NewPage, IsBlankWithTheBoxText) {
  const Page page = new_page("page_1", 210, 297);
  EXPECT_EQ(page.id, "page_1");
  EXPECT_EQ(page.area.physical_box, "0 0 210 297");
  ASSERT_TRUE(page.content.has_value());
  EXPECT_TRUE(page.content->layers.empty());
  EXPECT_FALSE(page.template_ref.has_value());
  EXPECT_FALSE(page.page_index.has_value());
  EXPECT_EQ(page.revision, 1u);
  EXPECT_FALSE(page.modified);
  // Fractions keep their short decimal form, without padding or trailing zeros.
  EXPECT_EQ(new_page("x", 210.5, 0.1).area.physical_box, "0 0 210.5 0.1");
}

TEST(NextObjectId, CountsTheFirstLayerAndStepsPastEveryIdOfThePage) {
  Page no_content = new_page("p", 1, 1);
  no_content.content.reset();
  EXPECT_EQ(next_object_id(no_content), "");
  // Asking for an identifier must not create content; only a page that already has content gets
  // the default layer.
  EXPECT_FALSE(no_content.content.has_value());

  Page no_layers = new_page("p", 1, 1);
  EXPECT_EQ(next_object_id(no_layers), "0");
  ASSERT_EQ(no_layers.content->layers.size(), 1u);
  EXPECT_EQ(no_layers.content->layers[0].id, "default");

  Page numbered = page_with_layers({{path_object("1"), path_object("2"), path_object("3")}});
  // The count 3 is already an identifier here, so the search steps on to "4".
  EXPECT_EQ(next_object_id(numbered), "4");
  Page lettered = page_with_layers({{path_object("a"), path_object("b"), path_object("c")}});
  // None of the letters collides with a number, so the count itself is returned.
  EXPECT_EQ(next_object_id(lettered), "3");

  // IDs of other layers and inside composites are taken too.
  Page spread = page_with_layers(
      {{path_object("a"), path_object("b")}, {path_object("2")}, {composite("c", {path_object("3")})}});
  // The first layer's count is 2; "2" is taken in the second layer and "3" inside the composite,
  // which leaves "4".
  EXPECT_EQ(next_object_id(spread), "4");
}

TEST(AddObject, AppendsToTheFirstLayerCreatingItWhenMissing) {
  Page page = new_page("p", 1, 1);
  page.content.reset();
  add_object(page, path_object("x"));
  ASSERT_TRUE(page.content.has_value());
  ASSERT_EQ(page.content->layers.size(), 1u);
  EXPECT_EQ(page.content->layers[0].id, "default");
  EXPECT_EQ(page.content->layers[0].layer_kind, 0);
  // A new page starts at revision 1, so a single addition makes it 2 even though the content and
  // the layer were created along the way.
  EXPECT_EQ(page.revision, 2u);
  EXPECT_TRUE(page.modified);

  Page hidden = page_with_layers({{}, {}});
  // Visibility plays no part in choosing the target layer: the object still goes to the first one,
  // not to the visible second.
  hidden.content->layers[0].visible = false;
  add_object(hidden, path_object("y"));
  EXPECT_EQ(hidden.content->layers[0].objects.size(), 1u);
}

TEST(RemoveObject, TakesTheFirstLayerHoldingTheIdAndReportsMissingOnes) {
  Page page = page_with_layers({{path_object("a")}, {path_object("x")}, {path_object("x")}});
  ASSERT_TRUE(remove_object(page, "x").has_value());
  EXPECT_TRUE(page.content->layers[1].objects.empty());
  // The same identifier in the third layer survives, because removal stops at the first match.
  EXPECT_EQ(page.content->layers[2].objects.size(), 1u);
  EXPECT_EQ(page.revision, 2u);

  const auto missing = remove_object(page, "nope");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().kind(), OfdError::Kind::kInvalidStructure);
  EXPECT_EQ(missing.error().display(), "Invalid OFD structure: Object 'nope' not found");
  // A failed removal leaves the revision where the successful one put it.
  EXPECT_EQ(page.revision, 2u);

  Page nested = page_with_layers({{composite("c", {path_object("inner")})}});
  EXPECT_EQ(find_object(nested, "inner"), nullptr);
  // Objects inside a composite can be neither found nor removed by their own identifier; the
  // composite "c" itself can.
  EXPECT_FALSE(remove_object(nested, "inner").has_value());
  ASSERT_NE(find_object(nested, "c"), nullptr);
}

TEST(ExtractText, SkipsHiddenLayersAndEntersOneCompositeLevel) {
  Page page = page_with_layers({
      {text_object("1", "Hello"), path_object("2"), text_object("3", "")},
      {text_object("4", "hidden")},
      {composite("5", {text_object("6", "in"), composite("7", {text_object("8", "deep")})}),
       text_object("9", "end")},
  });
  page.content->layers[1].visible = false;
  // The two spaces come from the empty text of object "3", which still counts as a piece. The path
  // adds none, the second layer is hidden, and "deep" lies two composites down.
  EXPECT_EQ(extract_text(page), "Hello  in end");
  // Three objects, one and two: the hidden layer is counted, and the composite counts as one
  // without its children.
  EXPECT_EQ(page_objects(page).size(), 6u);

  Page empty = new_page("p", 1, 1);
  empty.content.reset();
  EXPECT_EQ(extract_text(empty), "");
  EXPECT_TRUE(page_objects(empty).empty());
}

TEST(GlyphPositions, FollowDeltaXThenFallBackToX) {
  TextCode code;
  code.text = "abc";
  code.x = 10;
  code.y = 3;
  code.delta_x = DeltaArray{{4}};
  // One delta gives two positions, the start at 10 and 10 + 4 = 14.
  EXPECT_EQ(x_positions(code), (std::vector<double>{10, 14}));
  // The third character has no position of its own left, so it falls back to the start x of 10
  // rather than continuing from 14.
  EXPECT_EQ(glyph_positions(code),
            (std::vector<GlyphPosition>{{10, 3, U'a'}, {14, 3, U'b'}, {10, 3, U'c'}}));

  TextCode plain;
  plain.text = "宋体";
  // Without deltas every character gets the start position, here 0, 0, and each Chinese character
  // counts as one glyph, not three bytes.
  EXPECT_EQ(glyph_positions(plain), (std::vector<GlyphPosition>{{0, 0, U'宋'}, {0, 0, U'体'}}));
  TextCode none;
  EXPECT_TRUE(x_positions(none).empty());
  EXPECT_TRUE(glyph_positions(none).empty());
}

TEST(PageCollection, RemoveByIdKeepsMapAndCurrentPageInStep) {
  PageRefs pages;
  for (const char* id : {"a", "b", "c"}) push_page(pages, new_page(id, 1, 1));
  // The first page pushed became current, and the later two did not take that over.
  EXPECT_EQ(pages.current_index, 0u);
  pages.current_index = 2;
  ASSERT_TRUE(remove_page_by_id(pages, "a").has_value());
  // Page c is still the current one; its index drops from 2 to 1 because a stood before it.
  EXPECT_EQ(pages.current_index, 1u);
  EXPECT_EQ(pages.page_positions.at("b"), 0u);
  EXPECT_EQ(pages.page_positions.at("c"), 1u);
  EXPECT_FALSE(remove_page_by_id(pages, "zz").has_value());

  ASSERT_TRUE(remove_page_by_id(pages, "c").has_value());  // the current one
  // Removing the current page falls back to index 0, which now holds b, the last page left.
  EXPECT_EQ(pages.current_index, 0u);
  ASSERT_TRUE(remove_page_by_id(pages, "b").has_value());
  EXPECT_FALSE(pages.current_index.has_value());
  EXPECT_TRUE(pages.page_positions.empty());
}

}  // namespace
}  // namespace ofd

namespace ofd {
namespace {

// Edits a text two composites down in a copied page and checks that the source keeps its own
// value, so copies must not share nested children.
TEST(RecordCopies, NestedCompositesAreCopiedWhole) {
  Page page = page_with_layers({{composite("outer", {composite("inner", {text_object("g", "old")})})}});
  Page copy = page;
  auto* outer = std::get_if<CompositeObject>(&copy.content->layers[0].objects[0].value);
  ASSERT_NE(outer, nullptr);
  auto* inner = std::get_if<CompositeObject>(&outer->objects[0].value);
  ASSERT_NE(inner, nullptr);
  std::get<TextObject>(inner->objects[0].value).text_codes[0].text = "new";
  // This holds whatever the copy did, so the check that matters reads the source's inner text
  // object directly below.
  EXPECT_EQ(extract_text(page), "");  // grandchildren take no part in the text
  const auto& source_inner =
      std::get<CompositeObject>(std::get<CompositeObject>(page.content->layers[0].objects[0].value).objects[0].value);
  EXPECT_EQ(std::get<TextObject>(source_inner.objects[0].value).text_codes[0].text, "old");
}

}  // namespace
}  // namespace ofd
