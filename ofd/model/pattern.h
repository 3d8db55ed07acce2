// Pattern: a tiling pattern a colour element may paint with in place of its
// plain colour: a cell of content objects (CellContent, read like a layer's)
// repeated at fixed steps over the area it paints. Every attribute is
// optional, as read: a pattern that cannot tile is the renderer's business,
// never a reason to refuse the part it stands in.
#ifndef OFD_MODEL_PATTERN_H_
#define OFD_MODEL_PATTERN_H_

#include <optional>
#include <string>
#include <vector>

#include "ofd/model/content_object.h"
#include "ofd/types/matrix.h"
#include "ofd/xml/kept_xml.h"

namespace ofd {

// Which copies of the cell are mirrored: every other one along a row
// (mirrored left to right), along a column (top to bottom), or both.
enum class PatternReflect { kNormal, kRow, kColumn, kRowAndColumn };
// Where the cell grid starts: at the painted object's origin or the page's.
enum class PatternRelativeTo { kPage, kObject };

// Element CellContent: the cell's objects, in the cell's own units.
struct PatternCell {
  std::optional<std::string> thumbnail;  // @Thumbnail: ID of an image resource
  std::vector<ContentObject> objects;

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const PatternCell&) const = default;
};

struct Pattern {
  std::optional<double> width;     // @Width: the cell
  std::optional<double> height;    // @Height
  std::optional<double> x_step;    // @XStep: from one cell to the next; absent: the width
  std::optional<double> y_step;    // @YStep
  std::optional<PatternReflect> reflect_method;  // @ReflectMethod
  std::optional<PatternRelativeTo> relative_to;  // @RelativeTo
  std::optional<Matrix> ctm;                     // @CTM: the grid's units into the object's
  std::optional<PatternCell> cell;               // CellContent

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const Pattern&) const = default;
};

}  // namespace ofd

#endif  // OFD_MODEL_PATTERN_H_
