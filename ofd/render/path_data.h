// Abbreviated path data: the outline text of a path object (SVG-like command
// letters M S L C B Q A Z, every coordinate absolute; S starts a subpath as M
// does, lower case meaning the
// same as upper case). The parser turns the text into segment calls on a
// PathSink, each point mapped through an affine transform, so that drawing
// never keeps a parsed copy of the path.
#ifndef OFD_RENDER_PATH_DATA_H_
#define OFD_RENDER_PATH_DATA_H_

#include <string>
#include <string_view>
#include <vector>

#include "ofd/base/result.h"

namespace ofd {

// Receiver of path segments (a render backend, or a recorder in tests).
class PathSink {
 public:
  virtual ~PathSink() = default;
  [[nodiscard]] virtual Status move_to(double x, double y) = 0;
  [[nodiscard]] virtual Status line_to(double x, double y) = 0;
  [[nodiscard]] virtual Status cubic_to(double x1, double y1, double x2, double y2, double x,
                                        double y) = 0;
  [[nodiscard]] virtual Status quad_to(double x1, double y1, double x, double y) = 0;
  [[nodiscard]] virtual Status arc_to(double rx, double ry, double x_axis_rotation,
                                      int large_arc, int sweep, double x, double y) = 0;
  [[nodiscard]] virtual Status close_path() = 0;
};

// The six numbers of an affine map: (x, y) -> (a*x + c*y + e, b*x + d*y + f).
struct PathTransform {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// Splits path data at Unicode white space, dropping empty pieces. Commas are
// not separators.
std::vector<std::string_view> tokenize_path_data(std::string_view data);

// Parses `data` and sends its segments to `sink`, points mapped through `t`
// (arc radii and rotation are passed unmapped). Fails with RenderError on a
// command without enough operands or an operand that is not a number; a
// sink failure is returned as it is. A cubic command whose last group is
// short stops parsing with a warning line and succeeds.
[[nodiscard]] Status parse_path_data(std::string_view data, const PathTransform& t,
                                     PathSink& sink);

}  // namespace ofd

#endif  // OFD_RENDER_PATH_DATA_H_
