// The per-character offset lists of a text run (@DeltaX / @DeltaY): the
// DeltaArray value and the lenient reader of its attribute text, which
// understands the "g N V" repeat form.
#ifndef OFD_MODEL_DELTA_ARRAY_H_
#define OFD_MODEL_DELTA_ARRAY_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ofd {

// Longest list parse_delta_array builds. A run never has this many
// characters; the bound keeps a hostile "g 99999999999 1" from taking the
// whole memory.
inline constexpr std::size_t kMaxDeltaValues = 1u << 20;

// The value of a @DeltaX or @DeltaY attribute.
struct DeltaArray {
  std::vector<double> values;
  // The attribute text it was read from ("g 3 2.5" stays so); writing uses
  // it while it still gives `values`.
  std::string text;

  bool operator==(const DeltaArray& other) const { return values == other.values; }
};

// Returns the numbers of an offset-list text. Never fails: tokens that are
// not numbers are dropped, "g N V" stands for N copies of V, and the list is
// cut at kMaxDeltaValues values.
std::vector<double> parse_delta_array(std::string_view text);

// Returns the DeltaArray of an attribute text (parse_delta_array).
DeltaArray read_delta_array(std::string_view text);

}  // namespace ofd

#endif  // OFD_MODEL_DELTA_ARRAY_H_
