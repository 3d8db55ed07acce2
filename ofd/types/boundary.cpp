/*
 * Reads a box from four numbers in text, writes it back, and compares or sums boxes. Both other
 * parse functions go through the one routine, which splits on Unicode white space and leaves range
 * checks to the validity test, so infinite or negative sizes can come out of a successful parse.
 */
#include "ofd/types/boundary.h"

#include <cmath>

#include <fmt/format.h>

#include "ofd/base/number_text.h"
#include "ofd/base/unicode_space.h"

namespace ofd {

std::expected<Boundary, std::string> Boundary::from_str(std::string_view text) {
  const auto tokens = split_unicode_space(text);
  double values[4] = {};
  size_t i = 0;
  for (std::string_view token : tokens) {
    auto v = parse_f64(token);
    if (!v) return std::unexpected("解析浮点数失败: " + v.error());
    // Numbers past the fourth are still parsed for errors but have no slot in `values`.
    if (i < 4) values[i] = *v;
    ++i;
  }
  if (tokens.size() != 4) return std::unexpected("边界需要4个数字，但得到: " + std::string(text));
  return Boundary{values[0], values[1], values[2], values[3]};
}

std::expected<Boundary, std::string> Boundary::parse(std::string_view text) {
  return from_str(text);
}

std::expected<Boundary, std::string> parse_boundary(std::string_view text) {
  return Boundary::from_str(text);
}

std::string Boundary::to_string() const {
  return format_f64(x) + ' ' + format_f64(y) + ' ' + format_f64(width) + ' ' + format_f64(height);
}

std::string debug_number(double value) {
  std::string s = format_f64(value);
  // No '.' marks a whole number, as format_f64 writes plain decimals; the finite test keeps inf
  // and NaN bare.
  if (std::isfinite(value) && s.find('.') == std::string::npos) s += ".0";
  return s;
}

std::string Boundary::debug_string() const {
  return fmt::format("Boundary {{ x: {}, y: {}, width: {}, height: {} }}", debug_number(x),
                     debug_number(y), debug_number(width), debug_number(height));
}

bool Boundary::contains(const Boundary& other) const {
  return other.x >= x && other.y >= y && x + width >= other.x + other.width &&
         y + height >= other.y + other.height;
}

Boundary Boundary::add(const Boundary& other) const {
  return {x + other.x, y + other.y, width + other.width, height + other.height};
}

bool Boundary::is_valid() const {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height) &&
         width >= 0 && height >= 0;
}

}  // namespace ofd
