/*
 * Takes a part's bytes from the package as text and replaces faulty UTF-8, with an optional note
 * that gives the offset of the first fault.
 */
#include "ofd/document/internal/part_text.h"

#include <cstdio>

#include <fmt/format.h>

#include "ofd/base/utf8_decode.h"

namespace ofd {

Result<std::string> read_part_text(const OfdPackage& package, std::string_view path, BadBytesNote note) {
  OFD_ASSIGN_OR_RETURN(std::vector<std::uint8_t> bytes, package.take_bytes(path));
  std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::size_t fault = first_utf8_fault(text);
  // A fault position equal to the length means there is none.
  if (fault == text.size()) return text;
  if (note == BadBytesNote::kPrint) {
    std::fprintf(stderr, "%s\n",
                 fmt::format("{}: bytes that are not UTF-8 from offset {} read as U+FFFD", path, fault).c_str());
  }
  return replace_bad_utf8(std::move(text));
}

}  // namespace ofd
