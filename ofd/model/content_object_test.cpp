/*
 * Checks that the calls ContentObject forwards behave alike for text, path, image and composite
 * records, that a cloned list is independent of its source, and that text joining and image
 * defaults hold. Small builders make minimal records, and the tests loop over them by kind number.
 * CompositeUnitObject is not among those kinds.
 */
#include "ofd/model/content_object.h"

#include <gtest/gtest.h>

#include "ofd/model/annotation.h"
#include "ofd/model/page.h"

namespace ofd {
namespace {

TextObject text_with(std::string id, std::vector<std::string> runs) {
  TextObject t;
  t.id = std::move(id);
  t.boundary = "0 0 10 10";
  t.font.font_id = "1";
  t.font.size = "3";
  for (std::string& r : runs) {
    TextCode code;
    code.text = std::move(r);
    t.text_codes.push_back(std::move(code));
  }
  return t;
}

CompositeObject composite(std::string id) {
  CompositeObject c;
  c.id = std::move(id);
  c.boundary = "0 0 1 1";
  return c;
}

// Kinds 0 to 2 are text, path and image; any other number gives a composite, so loops stop at 4.
// The returns rely on ContentObject's implicit constructor.
ContentObject object_of_kind(int kind) {
  switch (kind) {
    case 0:
      return text_with("t", {"a"});
    case 1: {
      PathObject p;
      p.id = "p";
      p.boundary = "0 0 1 1";
      p.abbreviated_data = "M 0 0";
      return p;
    }
    case 2: {
      ImageObject i;
      i.id = "i";
      i.boundary = "0 0 1 1";
      i.resource_id = "r";
      return i;
    }
    default: {
      CompositeObject c = composite("c");
      c.objects.push_back(text_with("inner", {"x"}));
      return c;
    }
  }
}

TEST(ContentObject, BoxAccessorsWorkForEveryKind) {
  for (int kind = 0; kind < 4; ++kind) {
    ContentObject obj = object_of_kind(kind);
    obj.set_boundary(Boundary{10, 20.5, 30, 40});
    auto box = obj.box();
    ASSERT_TRUE(box.has_value()) << kind;
    EXPECT_EQ(*box, (Boundary{10, 20.5, 30, 40})) << kind;
    std::string text;
    // The stored text is checked apart from the parsed box, so a writer and parser that merely
    // agree with each other do not pass. Whole numbers are written without a fraction.
    std::visit([&](const auto& r) { text = r.boundary; }, obj.value);
    EXPECT_EQ(text, "10 20.5 30 40") << kind;
  }
}

TEST(ContentObject, MalformedBoxTextGivesAnErrorNotACrash) {
  for (const char* bad : {"", "1 2 3", "1,2,3,4", "a b c d", "1 2 3 4 5"}) {
    for (int kind = 0; kind < 4; ++kind) {
      ContentObject obj = object_of_kind(kind);
      // Written straight into the record, because set_boundary takes numbers and could not store
      // these texts. They cover empty text, too few and too many numbers, commas and letters.
      std::visit([&](auto& r) { r.boundary = bad; }, obj.value);
      auto box = obj.box();
      ASSERT_FALSE(box.has_value()) << kind << " '" << bad << "'";
      EXPECT_EQ(box.error().kind(), OfdError::Kind::kConversion);
    }
  }
  // Appearance is not one of the variant's types, so the loop above does not reach it.
  Appearance ap;
  ap.boundary = "x";
  EXPECT_FALSE(ap.box().has_value());
}

TEST(ContentObject, SetCtmReplacesOnlyTheTransform) {
  for (int kind = 0; kind < 4; ++kind) {
    ContentObject obj = object_of_kind(kind);
    const std::string id = obj.id();
    Matrix m;
    // One changed entry makes the matrix differ from a default one.
    m.e = 5;
    obj.set_ctm(m);
    std::optional<Matrix> got;
    std::visit([&](const auto& r) { got = r.ctm; }, obj.value);
    EXPECT_EQ(got, m) << kind;
    EXPECT_EQ(obj.id(), id);
    // Passing nullopt removes the transform instead of setting an identity matrix.
    obj.set_ctm(std::nullopt);
    std::visit([&](const auto& r) { got = r.ctm; }, obj.value);
    EXPECT_FALSE(got.has_value());
  }
}

// Builds outer, inner and grandchild so that the copy is tested two levels below the list, where a
// shared child list would show.
TEST(CloneContentObjectList, CopiesNestedCompositesIndependently) {
  CompositeObject inner = composite("inner");
  inner.objects.push_back(text_with("grandchild", {"old"}));
  CompositeObject outer = composite("outer");
  outer.objects.push_back(std::move(inner));
  std::vector<ContentObject> source;
  source.push_back(std::move(outer));
  source.push_back(object_of_kind(1));

  std::vector<ContentObject> copy = clone_content_object_list(source);
  // Equality has to hold before the edit, or the inequality after it would prove nothing. It also
  // confirms the shape that the chain of get_if calls dereferences.
  ASSERT_EQ(copy, source);
  auto* grandchild = copy[0]
                         .get_if<CompositeObject>()
                         ->objects[0]
                         .get_if<CompositeObject>()
                         ->objects[0]
                         .get_if<TextObject>();
  ASSERT_NE(grandchild, nullptr);
  grandchild->text_codes[0].text = "new";
  EXPECT_NE(copy, source);
  const auto* original = source[0]
                             .get_if<CompositeObject>()
                             ->objects[0]
                             .get_if<CompositeObject>()
                             ->objects[0]
                             .get_if<TextObject>();
  EXPECT_EQ(original->text_codes[0].text, "old");
}

TEST(ConcatTextCodes, JoinsRunsWithNothingBetween) {
  EXPECT_EQ(text_with("t", {"ab", "cd"}).plain_text(), "abcd");
  // Spaces inside a run survive, and an empty run adds nothing.
  EXPECT_EQ(text_with("t", {" a ", "", "b"}).plain_text(), " a b");
  EXPECT_EQ(concat_text_codes({}), "");
}

TEST(ImageData, DefaultsMatchAFreshlyReadImage) {
  const ImageObject image;
  EXPECT_EQ(image.image_data.color_space, "RGB");
  EXPECT_EQ(image.image_data.bits_per_component, 8u);
  EXPECT_EQ(image.image_data.x_resolution, 72.0);
  EXPECT_EQ(image.image_data.y_resolution, 72.0);
  EXPECT_EQ(image.image_data.substitution, false);
  EXPECT_EQ(image.image_data.image_mask, false);
  // Width stays absent until known, which keeps it distinct from a width of 0.
  EXPECT_FALSE(image.image_data.width.has_value());
  EXPECT_TRUE(image.image_name.empty());
}

}  // namespace
}  // namespace ofd
