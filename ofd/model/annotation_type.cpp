/*
 * Maps annotation types and subtypes to their shown names and back through two constexpr tables
 * indexed by enum value. to_string reads one slot; the from_str functions scan upward from index 0
 * and return the first exact match, so table order decides which of several equal names wins.
 */
#include "ofd/model/annotation_type.h"

#include <array>
#include <cstddef>

namespace ofd {

namespace {

// Keep in sync with the enums' declaration order.
constexpr std::array<std::string_view, 6> kTypeNames = {"Link",      "Path",      "Highlight",
                                                        "Stamp",     "Watermark", "Text"};
constexpr std::array<std::string_view, 26> kSubtypeNames = {
    "URI",      "GoTo",      "Line",      "Rectangle", "Ellipse",         "Polygon",
    "Bezier",   "Ink",       "Arrow",     "Highlight", "Underline",       "Strikeout",
    "Squiggly", "Image",     "Text",      "Composite", "SignatureInFile", "SignatureOutside",
    "Text",     "Image",     "Path",      "Composite", "Comment",         "TextBox",
    "Callout",  "FreeText"};
// These compare only the declared array sizes with the last enumerators; names in the wrong order
// still compile.
static_assert(kSubtypeNames.size() == static_cast<std::size_t>(AnnotationSubtype::kFreeText) + 1);
static_assert(kTypeNames.size() == static_cast<std::size_t>(AnnotationType::kText) + 1);

// Subtypes from kTextContent on are never derived from text: their names
// repeat earlier ones, and "Path" alone is not a subtype a file can name.
constexpr std::size_t kFirstUnparsedSubtype = static_cast<std::size_t>(AnnotationSubtype::kTextContent);
constexpr std::size_t kFirstParsedAgain = static_cast<std::size_t>(AnnotationSubtype::kComment);

}  // namespace

std::string_view to_string(AnnotationType type) {
  return kTypeNames[static_cast<std::size_t>(type)];
}

std::string_view to_string(AnnotationSubtype subtype) {
  return kSubtypeNames[static_cast<std::size_t>(subtype)];
}

std::optional<AnnotationType> annotation_type_from_str(std::string_view text) {
  for (std::size_t i = 0; i < kTypeNames.size(); ++i) {
    if (kTypeNames[i] == text) return static_cast<AnnotationType>(i);
  }
  return std::nullopt;
}

std::optional<AnnotationSubtype> annotation_subtype_from_str(std::string_view text) {
  // These spellings differ from the table's "URI" and "GoTo" only in case, and the scan below is
  // case-sensitive, so they need their own tests.
  if (text == "Uri") return AnnotationSubtype::kUri;
  if (text == "Goto") return AnnotationSubtype::kGoTo;
  for (std::size_t i = 0; i < kSubtypeNames.size(); ++i) {
    // Skips indexes 18 to 21. "Path" stands only at 20, so it ends in nullopt, while "Comment" at
    // 22 is compared again.
    if (i >= kFirstUnparsedSubtype && i < kFirstParsedAgain) continue;
    if (kSubtypeNames[i] == text) return static_cast<AnnotationSubtype>(i);
  }
  return std::nullopt;
}

}  // namespace ofd
