// Decoding of the raw bytes of ZIP entry names. The ZIP format says a name
// without the UTF-8 flag is in code page 437, but OFD packages made by
// Chinese Windows tools store GBK there; real UTF-8 names without the flag
// are common too. So: valid UTF-8 is kept as it is, anything else is read as
// GB18030 (a superset of GBK).
#ifndef OFD_PACKAGE_INTERNAL_ENTRY_NAME_H_
#define OFD_PACKAGE_INTERNAL_ENTRY_NAME_H_

#include <optional>
#include <string>
#include <string_view>

namespace ofd::internal {

// Returns `raw` when it is valid UTF-8, else its conversion from GB18030 to
// UTF-8; nullopt when it is neither.
std::optional<std::string> decode_entry_name(std::string_view raw);

}  // namespace ofd::internal

#endif  // OFD_PACKAGE_INTERNAL_ENTRY_NAME_H_
