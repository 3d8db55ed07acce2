// The one-line debug text of records that diagnostics print: the record name,
// then its fields between braces ("Boundary { x: 0.0, y: 0.5, ... }"), with
// texts quoted and escaped, optional values as None / Some(...), lists in
// brackets and numbers in their shortest form with at least one fractional
// digit. The helpers here build those forms; the record forms themselves are
// in record_debug.h.
#ifndef OFD_DOCUMENT_DEBUG_TEXT_H_
#define OFD_DOCUMENT_DEBUG_TEXT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ofd {

// Returns the number form: shortest text that reads back to the same value,
// at least one digit after the point (1.0, 0.25), exponent form when the
// magnitude is at least 1e16 or below 1e-4 and not zero (1e16, 2.5e-5).
std::string debug_f64(double value);

// Returns the text in double quotes; quote, backslash, tab, line feed,
// carriage return and NUL as backslash escapes, other non-printable code
// points as \u{hex}; every printable character, Chinese included, as it is.
std::string debug_quoted(std::string_view text);

inline std::string debug_flag(bool value) { return value ? "true" : "false"; }

// "None" or "Some(" + form + ")".
template <class T, class F>
std::string debug_optional(const std::optional<T>& value, F&& form) {
  if (!value) return "None";
  return "Some(" + form(*value) + ")";
}

// "[" + item forms joined by ", " + "]".
template <class T, class F>
std::string debug_list(const std::vector<T>& items, F&& form) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    out += form(items[i]);
  }
  out += "]";
  return out;
}

// The list of texts form, e.g. ["a", "b"].
std::string debug_text_list(const std::vector<std::string>& items);

// Builds "Name { field: value, ... }" one field at a time.
class DebugRecord {
 public:
  explicit DebugRecord(std::string_view name) : name_(name) {}
  DebugRecord& field(std::string_view name, std::string form) {
    fields_.emplace_back(std::string(name), std::move(form));
    return *this;
  }
  std::string str() const;

 private:
  std::string name_;
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace ofd

#endif  // OFD_DOCUMENT_DEBUG_TEXT_H_
