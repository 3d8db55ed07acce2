/*
 * Turns a double into text, sending zero and mid-range magnitudes through format_f64 and the other
 * finite ones through std::to_chars, whose exponent is then trimmed.
 */
#include "ofd/render/internal/debug_number.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "ofd/base/number_text.h"

namespace ofd::internal {

std::string debug_f64(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  const double mag = std::abs(v);
  if (mag != 0 && (mag >= 1e16 || mag < 1e-4)) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const auto e = sci.find('e');
    std::string out(sci.substr(0, e));
    out += 'e';
    std::string_view exp = sci.substr(e + 1);
    // to_chars writes a sign and at least two exponent digits: "1e+16" loses its plus here, and
    // "1e-05" keeps its minus but loses the padding zero.
    if (exp.front() == '-') {
      out += '-';
    }
    exp.remove_prefix(1);  // the sign
    while (exp.size() > 1 && exp.front() == '0') exp.remove_prefix(1);
    out += exp;
    return out;
  }
  std::string out = format_f64(v);
  if (out.find('.') == std::string::npos) out += ".0";
  return out;
}

}  // namespace ofd::internal
