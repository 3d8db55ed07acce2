#include "ofd/package/internal/entry_name.h"

#include <iconv.h>

#include <algorithm>
#include <optional>

#include "ofd/package/internal/utf8.h"

namespace ofd::internal {
namespace {

// `raw` when it is valid UTF-8, else its conversion from GB18030 to UTF-8;
// nullopt when it is neither.
std::optional<std::string> decode_entry_name(std::string_view raw) {
  if (is_valid_utf8(raw)) return std::string(raw);

  iconv_t cd = iconv_open("UTF-8", "GB18030");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // One GB18030 character (1, 2 or 4 bytes) never needs more than 4 UTF-8
  // bytes, so 2x plus a little is always enough.
  std::string out(raw.size() * 2 + 4, '\0');
  char* in_ptr = const_cast<char*>(raw.data());
  std::size_t in_left = raw.size();
  char* out_ptr = out.data();
  std::size_t out_left = out.size();
  const std::size_t rc = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1) || in_left != 0) return std::nullopt;
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace

ReadEntryName read_entry_name(std::string_view raw) {
  std::optional<std::string> name = decode_entry_name(raw);
  if (!name) return ReadEntryName{std::string(raw), false};
  // Decoded, the name is UTF-8, where a 0x5C byte is always "\" itself
  // (never the second byte of a GBK character).
  std::replace(name->begin(), name->end(), '\\', '/');
  return ReadEntryName{std::move(*name), true};
}

std::uint16_t entry_name_flags(std::string_view name) {
  bool ascii = true;
  for (const unsigned char c : name) {
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return 0;
    ascii = ascii && c < 0x80;
  }
  if (ascii || !is_valid_utf8(name)) return 0;
  return 1u << 11;
}

}  // namespace ofd::internal
