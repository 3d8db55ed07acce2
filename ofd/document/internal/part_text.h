// The text of an XML part as the document reads it. A byte that is not
// UTF-8 (a producer that wrote one character in another encoding) costs the
// character it stands in, read as U+FFFD, not the part and so the page or
// the document: the part's bytes stay in the package, and a save that does
// not change what the part says copies them as they are.
#ifndef OFD_DOCUMENT_INTERNAL_PART_TEXT_H_
#define OFD_DOCUMENT_INTERNAL_PART_TEXT_H_

#include <string>
#include <string_view>

#include "ofd/base/result.h"
#include "ofd/package/ofd_package.h"

namespace ofd {

// Whether reading a part with bad bytes says so in one line on standard
// error: the open does, a save reading the part again to compare does not.
enum class BadBytesNote { kPrint, kQuiet };

// Returns the part's text, each bad stretch of bytes replaced by U+FFFD.
// Fails as OfdPackage::take_bytes does.
[[nodiscard]] Result<std::string> read_part_text(const OfdPackage& package, std::string_view path,
                                                 BadBytesNote note = BadBytesNote::kPrint);

}  // namespace ofd

#endif  // OFD_DOCUMENT_INTERNAL_PART_TEXT_H_
