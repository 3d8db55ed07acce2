// Opening an OFD package from the bytes of a whole .ofd file into an
// OfdDocument: the entry part, the document root, the pages, the template
// page, both resource parts with their font and image files, and the
// annotation index with the annotation lists of each page.
#ifndef OFD_DOCUMENT_OPEN_PACKAGE_H_
#define OFD_DOCUMENT_OPEN_PACKAGE_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "ofd/base/result.h"
#include "ofd/document/ofd_document.h"

namespace ofd {

// The largest font or image file an open inflates. A larger one is left
// unread, as a missing one is (a font gets no bytes, an image the
// placeholder), and a save copies its entry as stored: no real resource file
// comes near it, and an image past it could not be decoded within the
// renderer's bounds anyway.
inline constexpr std::uint64_t kMaxResourceFileBytes = std::uint64_t{64} << 20;

// Returns the opened document. Fails with the archive's error (Zip, Io),
// InvalidStructure "OFD.xml not found in archive", ResourceNotFound for a
// missing OFD.xml or document root part, Conversion for a part that is not
// UTF-8 or not valid XML for its record (pages, template, resources and the
// annotation index included), or UnsupportedVersion. An empty DocID, missing
// resource parts, font and image files (and those larger than
// kMaxResourceFileBytes) and annotation files only print a line or are
// skipped. A page whose part is missing prints a line and keeps its place
// among the pages: reading it fails (OfdDocument::read_page).
[[nodiscard]] Result<OfdDocument> open_package(std::vector<std::uint8_t> bytes);

// Succeeds when @Version is exactly "1.0", "1.1", "1.2" or "2.0" and DocID is
// not empty; fails with UnsupportedVersion (carrying the version) or
// InvalidStructure "文档ID不能为空".
[[nodiscard]] Status validate_header(const OFD& ofd);

}  // namespace ofd

#endif  // OFD_DOCUMENT_OPEN_PACKAGE_H_
