// Writing one code point as UTF-8 bytes: the single encoder the readers and
// the renderer share, so that every part of the program spells a character
// the same way.
#ifndef OFD_BASE_UTF8_ENCODE_H_
#define OFD_BASE_UTF8_ENCODE_H_

#include <string>

namespace ofd {

// Appends the UTF-8 form of `cp` to `out` as it stands: one to four bytes
// by its size. The caller decides what to do with surrogates and values past
// U+10FFFF before calling; nothing is replaced here.
void append_code_point(std::string& out, char32_t cp);

}  // namespace ofd

#endif  // OFD_BASE_UTF8_ENCODE_H_
