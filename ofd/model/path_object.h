// Path objects: a vector shape given as abbreviated path data, with the
// line enumerations that paths (in memory) and borders (in XML) share.
#ifndef OFD_MODEL_PATH_OBJECT_H_
#define OFD_MODEL_PATH_OBJECT_H_

#include <optional>
#include <string>
#include <vector>

#include "ofd/base/result.h"
#include "ofd/model/clips.h"
#include "ofd/types/boundary.h"
#include "ofd/types/color.h"
#include "ofd/model/color_value.h"
#include "ofd/types/matrix.h"
#include "ofd/xml/kept_xml.h"

namespace ofd {

enum class LineCap { kButt, kRound, kSquare };
enum class LineJoin { kMiter, kRound, kBevel };
enum class FillRule { kNonZero, kEvenOdd };

struct PathObject {
  std::string id;
  std::string boundary;          // box text, parsed on demand
  std::string abbreviated_data;  // interpreted only by the renderer
  std::optional<bool> fill;
  std::optional<bool> stroke;
  std::optional<FillRule> fill_rule;
  std::optional<ColorValue> fill_color;
  std::optional<ColorValue> stroke_color;
  std::optional<double> line_width;
  std::optional<LineCap> line_cap;
  std::optional<LineJoin> line_join;
  std::optional<double> miter_limit;
  std::optional<double> dash_offset;
  std::optional<std::vector<double>> dash_pattern;  // @DashPattern, a number list
  // Read from and written to @CTM like an image object's: many real files
  // place their paths with it.
  std::optional<Matrix> ctm;
  std::optional<bool> clip;
  std::optional<std::string> draw_param;  // @DrawParam: ID of a drawing parameter
  std::optional<double> alpha;            // @Alpha, 0 (transparent) to 255
  std::optional<Clips> clips;

  [[nodiscard]] Result<Boundary> box() const;
  void set_boundary(const Boundary& box);

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const PathObject&) const = default;
};

}  // namespace ofd

#endif  // OFD_MODEL_PATH_OBJECT_H_
