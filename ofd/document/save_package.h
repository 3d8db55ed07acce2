// Saving an OfdDocument as a new OFD package: every part is serialised
// first, then the whole entry list goes to the archive writer, which writes
// beside the target and replaces it only when the archive is complete, so a
// failed save never harms the file it would replace.
#ifndef OFD_DOCUMENT_SAVE_PACKAGE_H_
#define OFD_DOCUMENT_SAVE_PACKAGE_H_

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ofd/base/result.h"
#include "ofd/document/ofd_document.h"

namespace ofd {

// Entry name to bytes, names normalised and relative to the package root.
using PackageEntries = std::map<std::string, std::vector<std::uint8_t>>;

// Returns every entry a save of `doc` writes: OFD.xml, the document root
// part, the resource parts that exist, every page's content part, the
// annotation files and their index, the font and image files of both
// resource parts, and every other entry of the opened package that the
// document did not read as a part (attachments, signatures, custom tags,
// pages it could not load). Appends the page references that pages lack and
// names an annotation index when the document first gets annotations.
// Fails with Conversion when a record cannot be serialised and with
// InvalidStructure when a location would leave the package.
[[nodiscard]] Result<PackageEntries> build_package_entries(OfdDocument& doc);

// Stamps DocInfo's ModDate, builds the entries and writes the archive to
// `path` (every entry deflated); clears `modified` on success. Fails with the
// errors of build_package_entries and those of the archive writer (Zip, Io);
// the file at `path` is then unchanged.
[[nodiscard]] Status write_package(OfdDocument& doc, const std::filesystem::path& path);

// Prints "Saving to {path}", writes the package and on success records the
// path in `file_path`.
[[nodiscard]] Status save_package(OfdDocument& doc, const std::filesystem::path& path);

}  // namespace ofd

#endif  // OFD_DOCUMENT_SAVE_PACKAGE_H_
