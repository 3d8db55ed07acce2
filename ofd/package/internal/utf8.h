// UTF-8 well-formedness, with the position and kind of the first fault so
// that a failure can say where the text went wrong.
#ifndef OFD_PACKAGE_INTERNAL_UTF8_H_
#define OFD_PACKAGE_INTERNAL_UTF8_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ofd::internal {

struct Utf8Fault {
  std::size_t valid_up_to = 0;  // bytes before the fault are well-formed
  std::size_t error_len = 0;    // bytes of the bad sequence; 0: the text ends inside one

  // "invalid utf-8 sequence of N bytes from index I" or
  // "incomplete utf-8 byte sequence from index I".
  std::string message() const;
};

// Returns the first fault of `text` as UTF-8 (overlong forms, surrogates and
// code points above U+10FFFF are faults), or nullopt when it is well-formed.
std::optional<Utf8Fault> find_utf8_fault(std::string_view text);

inline bool is_valid_utf8(std::string_view text) { return !find_utf8_fault(text); }

}  // namespace ofd::internal

#endif  // OFD_PACKAGE_INTERNAL_UTF8_H_
