// PathAnnotationBuilder: turns one finished drawing into an annotation of
// the current page whose appearance holds a single path object with the
// shape's path data, relative to the annotation's box. The annotation's
// type and subtype follow the tool that drew the shape.
#ifndef APP_COMPONENTS_DRAWING_PATH_ANNOTATION_BUILDER_H_
#define APP_COMPONENTS_DRAWING_PATH_ANNOTATION_BUILDER_H_

#include <optional>

#include "app/components/drawing/path_data.h"
#include "app/identity/user_info.h"
#include "app/state/app_state.h"
#include "app/state/draw_tool.h"
#include "ofd/model/annotation.h"
#include "ofd/model/annotation_type.h"

namespace app {

// The annotation type and subtype a shape drawn with `tool` becomes.
struct AnnotationKind {
  ofd::AnnotationType type;
  ofd::AnnotationSubtype subtype;
  bool operator==(const AnnotationKind&) const = default;
};
AnnotationKind annotation_kind_of_tool(DrawTool tool);

struct PathAnnotationBuilder {
  DrawStyle style;                // a copy of the UI state's drawing style
  std::optional<UserInfo> user;   // supplies the creator's name

  // The builder over `style`, without a user identity.
  static PathAnnotationBuilder create(DrawStyle style);
  // The same builder with the user identity replaced.
  PathAnnotationBuilder with_user(UserInfo info) &&;

  // Returns the annotation of the shape, or nothing when the shape has no
  // points ("PathData has no points, skipping" on standard output) or gives
  // no path data (a tool that draws nothing, too few points, a coordinate
  // that is not finite): an annotation without an appearance would show
  // nothing and could not be selected. A shape box that is not valid is
  // replaced by the box of the points with a margin of 2 (with a warning on
  // standard output). The identifier is "path_" and 8 random hexadecimal
  // digits; the creator is the user's name or "未知用户".
  std::optional<ofd::Annotation> build(const PathData& shape) const;
};

}  // namespace app

#endif  // APP_COMPONENTS_DRAWING_PATH_ANNOTATION_BUILDER_H_
