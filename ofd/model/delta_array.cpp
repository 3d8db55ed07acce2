/*
 * Reads an offset list token by token in one pass, expanding repeat groups and skipping what is
 * not a number.
 */
#include "ofd/model/delta_array.h"

#include <algorithm>
#include <optional>

#include "ofd/base/number_text.h"
#include "ofd/base/unicode_space.h"

namespace ofd {

std::vector<double> parse_delta_array(std::string_view text) {
  const std::vector<std::string_view> tokens = split_unicode_space(text);
  std::vector<double> values;
  std::size_t i = 0;
  while (i < tokens.size() && values.size() < kMaxDeltaValues) {
    const std::string_view token = tokens[i];
    if (token == "g") {
      if (i + 2 < tokens.size()) {
        const auto count = parse_u64(tokens[i + 1]);
        const auto value = parse_f64(tokens[i + 2]);
        // A count of 0 is a valid group: it adds nothing but still consumes all three tokens.
        if (count && value) {
          // Capping the count before the insert keeps the list within its limit: after one value,
          // a count of 1048576 is cut to 1048575.
          const std::uint64_t room = kMaxDeltaValues - values.size();
          values.insert(values.end(), static_cast<std::size_t>(std::min(*count, room)), *value);
          i += 3;
          continue;
        }
      }
      ++i;  // only the g is dropped; the count token is read as a plain token
      continue;
    }
    if (const auto value = parse_f64(token)) values.push_back(*value);
    ++i;
  }
  return values;
}

DeltaArray read_delta_array(std::string_view text) { return DeltaArray{parse_delta_array(text), std::string(text)}; }

}  // namespace ofd
