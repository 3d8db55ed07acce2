// A text lower-cased for a case-insensitive search, with the way back from
// a stretch of the lower-cased text to the characters it came from: a
// character's lower-case form can have another length in bytes, or be
// several characters ("İ" becomes "i̇"), so offsets differ between the two.
#ifndef APP_COMPONENTS_DIALOGS_LOWERED_TEXT_H_
#define APP_COMPONENTS_DIALOGS_LOWERED_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// A byte range [begin, end) of the text as stored.
struct SourceRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool operator==(const SourceRange&) const = default;
};

class LoweredText {
 public:
  // Lower-cases `text` (UTF-8) by the full Unicode mapping of the root
  // locale, keeping the buffers of an earlier call. Bytes that are not
  // UTF-8 are kept as they are.
  void assign(std::string_view text);

  const std::string& text() const { return lowered_; }

  // The stored characters that the lowered bytes [begin, end) came from;
  // a range that starts or ends inside the lower-case form of one stored
  // character takes that whole character. Requires begin < end <= size.
  SourceRange source_range(std::size_t begin, std::size_t end) const;

 private:
  std::string lowered_;
  // Empty when every byte maps to the byte at the same offset; otherwise,
  // for each lowered byte, the stored character it came from.
  std::vector<std::uint32_t> from_begin_;
  std::vector<std::uint32_t> from_end_;
};

// The lower-case form of `text`, as LoweredText::assign makes it.
std::string lower_case(std::string_view text);

}  // namespace app

#endif  // APP_COMPONENTS_DIALOGS_LOWERED_TEXT_H_
