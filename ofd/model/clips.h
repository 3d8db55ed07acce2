// Clips of a graphic object: the regions outside which the object draws
// nothing. Each Clip is the union of its areas; several clips intersect.
// An area is a path or a text, placed by the area's own CTM and drawing
// parameters within the object's space.
#ifndef OFD_MODEL_CLIPS_H_
#define OFD_MODEL_CLIPS_H_

#include <optional>
#include <string>
#include <vector>

#include "ofd/base/boxed.h"
#include "ofd/types/matrix.h"
#include "ofd/xml/kept_xml.h"

namespace ofd {

struct PathObject;
struct TextObject;

// Element Area: one shape of a clip (a Path or a Text element).
struct ClipShape {
  std::optional<std::string> draw_param;  // @DrawParam: ID of a drawing parameter
  std::optional<Matrix> ctm;              // @CTM
  Boxed<PathObject> path;                 // Path
  Boxed<TextObject> text;                 // Text

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const ClipShape&) const = default;
};

// Element Clip.
struct ClipRegion {
  std::vector<ClipShape> areas;  // Area elements

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const ClipRegion&) const = default;
};

// Element Clips.
struct Clips {
  // @TransFlag: true puts the areas in the object's space before its CTM,
  // so they go through that CTM as the object's content does; false or
  // absent leaves the CTM out (the areas are then in the object's space
  // after it, measured from its Boundary).
  std::optional<bool> trans_flag;
  std::vector<ClipRegion> clips;  // Clip elements

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const Clips&) const = default;
};

}  // namespace ofd

#endif  // OFD_MODEL_CLIPS_H_
