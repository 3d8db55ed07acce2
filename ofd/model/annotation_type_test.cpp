/*
 * Checks the name tables of the annotation enums in both directions. Each type must survive a
 * round trip, while subtypes are checked one direction at a time, because values that share a name
 * cannot all come back as themselves.
 */
#include "ofd/model/annotation_type.h"

#include <gtest/gtest.h>

#include <string>

namespace ofd {
namespace {

TEST(AnnotationType, NamesRoundTripExactly) {
  for (AnnotationType t : {AnnotationType::kLink, AnnotationType::kPath, AnnotationType::kHighlight,
                           AnnotationType::kStamp, AnnotationType::kWatermark, AnnotationType::kText}) {
    EXPECT_EQ(annotation_type_from_str(to_string(t)), t) << to_string(t);
  }
  EXPECT_EQ(annotation_type_from_str("Watermark"), AnnotationType::kWatermark);
  EXPECT_EQ(annotation_type_from_str("watermark"), std::nullopt);
  // "Line" is a subtype name, so the type lookup must not know it.
  EXPECT_EQ(annotation_type_from_str("Line"), std::nullopt);
  EXPECT_EQ(annotation_type_from_str(""), std::nullopt);
  // The lookup does not trim: a leading space makes the name unequal.
  EXPECT_EQ(annotation_type_from_str(" Link"), std::nullopt);
}

TEST(AnnotationSubtype, ShownNamesInOrder) {
  const char* want[] = {"URI",     "GoTo",      "Line",      "Rectangle",       "Ellipse",
                        "Polygon", "Bezier",    "Ink",       "Arrow",           "Highlight",
                        "Underline", "Strikeout", "Squiggly", "Image",          "Text",
                        "Composite", "SignatureInFile", "SignatureOutside", "Text", "Image",
                        "Path",    "Composite", "Comment",   "TextBox",         "Callout",
                        "FreeText"};
  // The cast walks the enum by number, so moving an enumerator without its table entry fails here.
  // The bound of 26 has to follow the enum's size.
  for (int i = 0; i < 26; ++i) {
    EXPECT_EQ(to_string(static_cast<AnnotationSubtype>(i)), want[i]) << i;
  }
}

// "Text" sits at 14 and 18, "Image" at 13 and 19, "Composite" at 15 and 21; the lower index must
// win.
TEST(AnnotationSubtype, FromStrTakesTheFirstOfEqualNames) {
  struct Case {
    std::string text;
    std::optional<AnnotationSubtype> want;
  };
  const Case cases[] = {
      {"Text", AnnotationSubtype::kText},
      {"Image", AnnotationSubtype::kImage},
      {"Composite", AnnotationSubtype::kComposite},
      {"Uri", AnnotationSubtype::kUri},
      {"URI", AnnotationSubtype::kUri},
      {"Goto", AnnotationSubtype::kGoTo},
      {"FreeText", AnnotationSubtype::kFreeText},
      {"Comment", AnnotationSubtype::kComment},
      {"Path", std::nullopt},
      {"uri", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(annotation_subtype_from_str(c.text), c.want) << c.text;
  }
}

}  // namespace
}  // namespace ofd
