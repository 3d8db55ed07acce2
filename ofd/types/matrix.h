// Matrix: the affine transform (CTM) of text, image and composite objects,
// six numbers a b c d e f mapping (x, y) to (a·x + c·y + e, b·x + d·y + f).
// A matrix read from a file keeps its text and is written back with it.
#ifndef OFD_TYPES_MATRIX_H_
#define OFD_TYPES_MATRIX_H_

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace ofd {

struct Matrix {
  // The text the matrix was read from, or the written form of its numbers.
  // When present, parsing it gives exactly a to f.
  std::optional<std::string> ctm_str;
  double a = 1;
  double b = 0;
  double c = 0;
  double d = 1;
  double e = 0;
  double f = 0;

  // Returns the matrix of the six numbers with ctm_str set to their written
  // form (shortest plain decimals, one space apart).
  static Matrix create(double a, double b, double c, double d, double e, double f);
  // Returns the matrix of a text of six numbers separated by Unicode white
  // space, keeping the text as ctm_str. Fails with "矩阵需要6个数值" when there are
  // not six tokens, else with "解析矩阵元素失败: <number error>".
  [[nodiscard]] static std::expected<Matrix, std::string> from_str(std::string_view text);

  // ctm_str when present, else the written form of the six numbers.
  std::string to_string() const;
  // The product that applies this matrix first, then `other`.
  Matrix multiply(const Matrix& other) const;
  // Whether every term is within 1e-10 of the identity's.
  bool is_identity() const;
  // "Matrix { ctm_str: ..., a: 1.0, ... }" for log lines.
  std::string debug_string() const;

  bool operator==(const Matrix&) const = default;
};

}  // namespace ofd

#endif  // OFD_TYPES_MATRIX_H_
