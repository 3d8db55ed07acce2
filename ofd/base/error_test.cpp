/*
 * Pins the exact display text of the error kinds, the escaping of paths and the early return of
 * the result macros. The texts are compared whole, so a changed prefix or space fails here.
 */
#include "ofd/base/error.h"

#include <gtest/gtest.h>

#include "ofd/base/result.h"

namespace ofd {
namespace {

// The table covers every kind except kFileNotFound, which has its own test below because its path
// is quoted.
TEST(OfdErrorTest, DisplayTexts) {
  struct Case {
    OfdError error;
    std::string expected;
  };
  const Case cases[] = {
      {OfdError::custom("abc"), "abc"},
      {OfdError::page_out_of_bounds(5, 3), "Page index out of bounds: index=5, total=3"},
      {OfdError::unsupported_backend("Cairo", "not ready"), "Unsupported backend: Cairo - not ready"},
      {OfdError::feature_not_enabled("skia", "off"), "FeatureNotEnabled backend: skia - off"},
      {OfdError::conversion(""), "Conversion:"},
      {OfdError::render_error("x"), "RenderError:x"},
      {OfdError::other("y"), "Other:y"},
      {OfdError::invalid_color("z"), "InvalidColor:z"},
      {OfdError::not_supported(), "Not supported on this platform"},
      {OfdError::no_document_path(), "No document path provided"},
      {OfdError::unsupported_version("3.0"), "Unsupported OFD version: 3.0"},
      {OfdError::invalid_structure("s"), "Invalid OFD structure: s"},
      {OfdError::storage("s"), "Storage error: s"},
      {OfdError::missing_field("f"), "Required field missing: f"},
      {OfdError::validation("v"), "Validation error: v"},
      {OfdError::unsupported("u"), "Unsupported feature: u"},
      {OfdError::resource_not_found("r"), "Resource not found: r"},
      {OfdError::io({"os", 2, "No such file"}), "I/O error: No such file"},
      {OfdError::zip({"zip", 19, "Not a zip archive"}), "ZIP archive error: Not a zip archive"},
      {OfdError::xml({"xml", 1, "bad"}), "XML parsing error: bad"},
      {OfdError::json({"json", 1, "bad"}), "JSON error: bad"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error.display(), c.expected);
}

TEST(OfdErrorTest, FileNotFoundQuotesThePath) {
  EXPECT_EQ(OfdError::file_not_found("D:\\文档\\a.ofd").display(),
            "File not found: \"D:\\\\文档\\\\a.ofd\"");
  EXPECT_EQ(quote_path(std::string("a\"b\n\t\r") + '\0' + "\x01"),
            "\"a\\\"b\\n\\t\\r\\0\\u{1}\"");
  // A byte that can't start a UTF-8 sequence.
  EXPECT_EQ(quote_path("\xff"), "\"\\xFF\"");
}

Result<int> half(int v) {
  if (v % 2) return std::unexpected(OfdError::custom("odd"));
  return v / 2;
}

// Uses the macro twice in one scope; the temporaries don't clash because their names carry the
// line number, so the two uses must stay on separate lines.
Result<int> quarter(int v) {
  OFD_ASSIGN_OR_RETURN(int h, half(v));
  OFD_ASSIGN_OR_RETURN(int q, half(h));
  return q;
}

TEST(ResultTest, MacrosPassErrorsUp) {
  EXPECT_EQ(quarter(8).value(), 2);
  // half(6) gives 3, then half(3) fails, so the error comes from the second step.
  EXPECT_EQ(quarter(6).error().display(), "odd");
}

}  // namespace
}  // namespace ofd
