/*
 * Fills number templates from left to right and drops a flag at a non-finite number, after which
 * the whole text reads back as empty.
 */
#include "app/components/drawing/internal/path_text.h"

#include <cmath>

#include "ofd/base/number_text.h"

namespace app::internal {

void PathText::add(std::string_view tmpl, std::initializer_list<double> numbers) {
  const double* next = numbers.begin();
  std::size_t pos = 0;
  while (pos < tmpl.size()) {
    const std::size_t hole = tmpl.find("{}", pos);
    if (hole == std::string_view::npos) {
      text_ += tmpl.substr(pos);
      break;
    }
    text_ += tmpl.substr(pos, hole - pos);
    // Numbers left over are ignored; "M {} {}" with 1 alone gives "M 1 ".
    if (next != numbers.end()) {
      if (!std::isfinite(*next)) finite_ = false;
      text_ += ofd::format_f64(*next);
      ++next;
    }
    pos = hole + 2;
  }
}

void PathText::add(const PathText& other) {
  text_ += other.text_;
  finite_ = finite_ && other.finite_;
}

}  // namespace app::internal
