// Boundary: the box of the document model (x, y, width, height in page
// units), with its box text form of four numbers. Records keep box texts as
// read; this value is what operations parse them into when they need a box.
#ifndef OFD_TYPES_BOUNDARY_H_
#define OFD_TYPES_BOUNDARY_H_

#include <expected>
#include <string>
#include <string_view>

namespace ofd {

struct Boundary {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  // Returns the box of a text of four numbers separated by Unicode white
  // space. Fails with "解析浮点数失败: <number error>" at the first token that is
  // not a number, else with "边界需要4个数字，但得到: <text>" when there are not
  // exactly four tokens.
  [[nodiscard]] static std::expected<Boundary, std::string> from_str(std::string_view text);
  // The same parse for box texts that callers expect to be well formed (page
  // boxes); a malformed text gives the message instead of a box.
  [[nodiscard]] static std::expected<Boundary, std::string> parse(std::string_view text);

  // The box text: the four numbers in shortest plain decimal, one space apart.
  std::string to_string() const;
  // "Boundary { x: 10.0, y: 20.5, width: 30.0, height: 40.0 }" for log lines.
  std::string debug_string() const;

  // Whether `other` lies inside this box, edges included; false with NaN.
  bool contains(const Boundary& other) const;
  // The field-by-field sum of the two boxes.
  Boundary add(const Boundary& other) const;
  // Whether all four numbers are finite and width and height are >= 0.
  bool is_valid() const;

  bool operator==(const Boundary&) const = default;
};

// Same as Boundary::parse; the renderer's name for it.
[[nodiscard]] std::expected<Boundary, std::string> parse_boundary(std::string_view text);

// A number as the log lines print it: the plain shortest decimal of
// format_f64, with ".0" after a finite whole number ("10.0", "0.5"), so
// that a reader of a log line tells a number from a count; "NaN", "inf" and
// "-inf" as they are.
std::string debug_number(double value);

}  // namespace ofd

#endif  // OFD_TYPES_BOUNDARY_H_
