// The annotation kinds that the user interface derives from an annotation's
// @Type and @Subtype texts. The records keep both as text, so an unknown
// name survives a read and a write; these enums are views on that text.
#ifndef OFD_MODEL_ANNOTATION_TYPE_H_
#define OFD_MODEL_ANNOTATION_TYPE_H_

#include <optional>
#include <string_view>

namespace ofd {

enum class AnnotationType { kLink, kPath, kHighlight, kStamp, kWatermark, kText };

// Declaration order is part of the contract: several values share a shown
// name, and from_str picks the first one.
enum class AnnotationSubtype {
  kUri,
  kGoTo,
  kLine,
  kRectangle,
  kEllipse,
  kPolygon,
  kBezier,
  kInk,
  kArrow,
  kHighlight,
  kUnderline,
  kStrikeout,
  kSquiggly,
  kImage,
  kText,
  kComposite,
  kSignatureInFile,
  kSignatureOutside,
  kTextContent,
  kImageContent,
  kPathContent,
  kCompositeContent,
  kComment,
  kTextBox,
  kCallout,
  kFreeText,
};

// Returns the shown name of the type ("Link", "Path", ...).
std::string_view to_string(AnnotationType type);

// Returns the shown name of the subtype; four pairs of values share a name.
std::string_view to_string(AnnotationSubtype subtype);

// Returns the type whose name equals `text` exactly, or none.
std::optional<AnnotationType> annotation_type_from_str(std::string_view text);

// Returns the first subtype whose shown name equals `text` exactly ("Uri"
// and "Goto" are also taken), or none; "Path" gives none.
std::optional<AnnotationSubtype> annotation_subtype_from_str(std::string_view text);

}  // namespace ofd

#endif  // OFD_MODEL_ANNOTATION_TYPE_H_
