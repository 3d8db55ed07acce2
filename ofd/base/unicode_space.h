// Splitting and trimming of value texts (boxes, matrices, colours) at Unicode
// white space, the way the value grammars of the XML parts read them: a
// no-break or ideographic space separates numbers just like a plain space.
#ifndef OFD_BASE_UNICODE_SPACE_H_
#define OFD_BASE_UNICODE_SPACE_H_

#include <string_view>
#include <vector>

namespace ofd {

// Whether `cp` has the Unicode White_Space property.
bool is_unicode_space(char32_t cp);

// Returns the tokens of `text` separated by runs of Unicode white space; no
// empty tokens. Bytes that are not valid UTF-8 belong to tokens.
std::vector<std::string_view> split_unicode_space(std::string_view text);

// Returns `text` without leading and trailing Unicode white space.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace ofd

#endif  // OFD_BASE_UNICODE_SPACE_H_
