/*
 * Reads, writes and multiplies six-number affine matrices. Each matrix can carry its text beside
 * its numbers: from_str keeps the text it was given, create writes a new one, and to_string
 * prefers whichever is stored.
 */
#include "ofd/types/matrix.h"

#include <cmath>

#include <fmt/format.h>

#include "ofd/base/number_text.h"
#include "ofd/base/unicode_space.h"
#include "ofd/types/boundary.h"

namespace ofd {
namespace {

std::string written(double a, double b, double c, double d, double e, double f) {
  return format_f64(a) + ' ' + format_f64(b) + ' ' + format_f64(c) + ' ' + format_f64(d) + ' ' +
         format_f64(e) + ' ' + format_f64(f);
}

}  // namespace

Matrix Matrix::create(double a, double b, double c, double d, double e, double f) {
  return Matrix{written(a, b, c, d, e, f), a, b, c, d, e, f};
}

std::expected<Matrix, std::string> Matrix::from_str(std::string_view text) {
  const auto tokens = split_unicode_space(text);
  // The count is settled before any number is parsed, so a text with both faults reports the
  // count.
  if (tokens.size() != 6) return std::unexpected(std::string("矩阵需要6个数值"));
  double v[6];
  for (size_t i = 0; i < 6; ++i) {
    auto n = parse_f64(tokens[i]);
    if (!n) return std::unexpected("解析矩阵元素失败: " + n.error());
    v[i] = *n;
  }
  return Matrix{std::string(text), v[0], v[1], v[2], v[3], v[4], v[5]};
}

std::string Matrix::to_string() const {
  // The stored text wins, so code that changes a to f directly must also reset ctm_str or the old
  // numbers are written.
  return ctm_str ? *ctm_str : written(a, b, c, d, e, f);
}

// Going through create gives the product a text of its own instead of an operand's. Moving by 10
// and then scaling by 2 gives e = 10 * 2 + 0 * 0 + 0 = 20.
Matrix Matrix::multiply(const Matrix& o) const {
  return create(a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                (e * o.a + f * o.c) + o.e, (e * o.b + f * o.d) + o.f);
}

bool Matrix::is_identity() const {
  constexpr double kEps = 1e-10;
  // A NaN term makes its comparison false, so such a matrix is not the identity.
  return std::abs(a - 1) < kEps && std::abs(b) < kEps && std::abs(c) < kEps &&
         std::abs(d - 1) < kEps && std::abs(e) < kEps && std::abs(f) < kEps;
}

std::string Matrix::debug_string() const {
  return fmt::format("Matrix {{ ctm_str: {}, a: {}, b: {}, c: {}, d: {}, e: {}, f: {} }}",
                     ctm_str ? "Some(\"" + *ctm_str + "\")" : std::string("None"),
                     debug_number(a), debug_number(b), debug_number(c), debug_number(d),
                     debug_number(e), debug_number(f));
}

}  // namespace ofd
