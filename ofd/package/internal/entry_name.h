// The raw bytes of ZIP entry names, read and written. The ZIP format says a
// name without the UTF-8 flag is in code page 437, but OFD packages made by
// Chinese Windows tools store GBK there; real UTF-8 names without the flag
// are common too. So: valid UTF-8 is kept as it is, anything else is read as
// GB18030 (a superset of GBK), and a name that is neither keeps its bytes.
#ifndef OFD_PACKAGE_INTERNAL_ENTRY_NAME_H_
#define OFD_PACKAGE_INTERNAL_ENTRY_NAME_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace ofd::internal {

// An entry name as a reader gives it.
struct ReadEntryName {
  std::string name;
  // False when the raw name is neither UTF-8 nor GB18030: `name` then holds
  // the raw bytes untouched, so that the entry can be written back under
  // exactly the name it had.
  bool decoded = true;
};

// Returns `raw` when it is valid UTF-8, else its conversion from GB18030,
// with every "\" read as "/" (tools on Windows write their path separator);
// the raw bytes, not decoded, when it is neither.
ReadEntryName read_entry_name(std::string_view raw);

// Returns the general-purpose flags a writer gives the name `name`: bit 11
// (the name is UTF-8) for a name that is valid UTF-8 and not ASCII alone,
// unless it holds a control byte (below 0x20, other than tab, LF and CR).
// Readers (libzip among them) refuse a flagged name with such a byte, so
// that name goes without the flag; its bytes are the same either way, and
// the reader here takes valid UTF-8 as it is, flag or not.
std::uint16_t entry_name_flags(std::string_view name);

}  // namespace ofd::internal

#endif  // OFD_PACKAGE_INTERNAL_ENTRY_NAME_H_
