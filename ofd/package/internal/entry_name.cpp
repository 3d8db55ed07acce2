#include "ofd/package/internal/entry_name.h"

#include <iconv.h>

#include "ofd/package/internal/utf8.h"

namespace ofd::internal {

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

}  // namespace ofd::internal
