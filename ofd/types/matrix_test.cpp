/*
 * Checks that a parsed matrix keeps its text, that failures carry the right message, and that
 * products and the identity test behave at their edges. Matrix equality includes ctm_str, so
 * comparing two matrices also compares their texts.
 */
#include "ofd/types/matrix.h"

#include <cmath>

#include <gtest/gtest.h>

namespace ofd {
namespace {

TEST(Matrix, ParsesAndKeepsItsText) {
  auto m = Matrix::from_str("1 0 0 1 10 20");
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(*m, (Matrix{"1 0 0 1 10 20", 1, 0, 0, 1, 10, 20}));
  EXPECT_EQ(m->to_string(), "1 0 0 1 10 20");

  // The numbers are normalised but the text is not: the uneven spacing, the ideographic space and
  // "1.0" must all come back unchanged.
  auto spaced = Matrix::from_str(" 1.0 0  0 1\u3000 10 20");
  ASSERT_TRUE(spaced.has_value());
  EXPECT_EQ(spaced->a, 1);
  EXPECT_EQ(spaced->to_string(), " 1.0 0  0 1\u3000 10 20");
}

TEST(Matrix, ParseFailures) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"1 0 0 1 0", "矩阵需要6个数值"},
      {"1 0 0 1 0 0 0", "矩阵需要6个数值"},
      {"", "矩阵需要6个数值"},
      {"1 0 0 1 0 x 0", "矩阵需要6个数值"},  // the count is tested first
      {"1 0 0 1 x 0", "解析矩阵元素失败: invalid float literal"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Matrix::from_str(c.text).error(), c.message) << c.text;
  }
}

TEST(Matrix, CreateMultiplyIdentity) {
  EXPECT_EQ(*Matrix::create(1, 0, 0, 1, 10.5, -3).ctm_str, "1 0 0 1 10.5 -3");
  const Matrix move = Matrix::create(1, 0, 0, 1, 10, 0);
  const Matrix scale = Matrix::create(2, 0, 0, 2, 0, 0);
  // The two orders differ: moving first has the offset scaled to 20, scaling first leaves it at
  // 10.
  EXPECT_EQ(move.multiply(scale), Matrix::create(2, 0, 0, 2, 20, 0));
  EXPECT_EQ(scale.multiply(move), Matrix::create(2, 0, 0, 2, 10, 0));
  EXPECT_EQ(move.multiply(scale).to_string(), "2 0 0 2 20 0");

  EXPECT_TRUE(Matrix::create(1, 0, 0, 1, 0, 1e-11).is_identity());
  // The tolerance is strict, so a term of exactly 1e-10 is already outside it.
  EXPECT_FALSE(Matrix::create(1, 0, 0, 1, 0, 1e-10).is_identity());
  EXPECT_FALSE(Matrix::create(NAN, 0, 0, 1, 0, 0).is_identity());
  // Built from numbers, the text is their written form; without one too.
  Matrix bare;
  bare.e = 2.5;
  EXPECT_EQ(bare.to_string(), "1 0 0 1 2.5 0");
}

}  // namespace
}  // namespace ofd
