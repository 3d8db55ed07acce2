/*
 * Recognises white space in UTF-8 text by decoding it in place, so the views handed back point
 * into the caller's text and stay usable only as long as that text does. Splitting scans forward;
 * trimming scans from both ends and probes backwards for the tail. Both rest on the same code
 * point test.
 */
#include "ofd/base/unicode_space.h"

#include "ofd/base/utf8_decode.h"

namespace ofd {
namespace {

// Length in bytes of the white-space character starting at `s[i]`, 0 when
// the character there is not white space.
size_t space_at(std::string_view s, size_t i) {
  const Utf8Char c = decode_utf8_at(s, i);
  return c.valid && is_unicode_space(c.cp) ? c.length : 0;
}

// Length of the white-space character that ends at `s[end - 1]`, 0 if none.
size_t space_before(std::string_view s, size_t end) {
  // Three bytes are enough because the highest white-space character tested is U+3000. Requiring
  // the decoded length to equal `len` makes the character end exactly at `end`.
  for (size_t len = 1; len <= 3 && len <= end; ++len) {
    const size_t start = end - len;
    if (space_at(s, start) == len) return len;
  }
  return 0;
}

}  // namespace

bool is_unicode_space(char32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000;
}

std::vector<std::string_view> split_unicode_space(std::string_view text) {
  std::vector<std::string_view> tokens;
  size_t i = 0, start = 0;
  bool in_token = false;
  while (i < text.size()) {
    const size_t n = space_at(text, i);
    if (n > 0) {
      if (in_token) tokens.push_back(text.substr(start, i - start));
      in_token = false;
      i += n;
    } else {
      if (!in_token) start = i;
      in_token = true;
      // One byte is enough even inside a multi-byte character: a continuation byte never decodes
      // as valid, so it cannot be taken for white space.
      ++i;
    }
  }
  if (in_token) tokens.push_back(text.substr(start));
  return tokens;
}

std::string_view trim_unicode_space(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    const size_t n = space_at(text, begin);
    if (n == 0) break;
    begin += n;
  }
  size_t end = text.size();
  while (end > begin) {
    const size_t n = space_before(text, end);
    if (n == 0) break;
    end -= n;
  }
  return text.substr(begin, end - begin);
}

}  // namespace ofd
