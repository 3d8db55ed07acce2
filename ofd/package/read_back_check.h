// The check a save makes on the archive it has just written, before that
// archive replaces anything: it must open in this library's own reader,
// within the reader's limits, and hold exactly the entries the writer
// meant (the directory and every local header). Nothing is inflated: an
// entry copied from another archive is as sound as it was there, and
// reading the headers costs little beside writing. A package that would
// not open again is thus never renamed over the user's file, whatever
// slipped past the writer.
#ifndef OFD_PACKAGE_READ_BACK_CHECK_H_
#define OFD_PACKAGE_READ_BACK_CHECK_H_

#include <cstdint>
#include <filesystem>
#include <span>

#include "ofd/base/result.h"
#include "ofd/package/internal/central_directory.h"
#include "ofd/package/zip_limits.h"

namespace ofd {

// Returns success when `written` (the entries in the order the writer wrote
// them, as it put them in the central directory) stays within `limits` and
// the archive `bytes` opens in ZipArchive as exactly those entries: the
// same count, names, methods, sizes and CRC-32s, a directory record and a
// local header for each that agree with what was written, and the stored
// bytes inside the archive without overlapping another entry's.
// Fails with Zip, saying "the saved package would not open" and why: the
// limit passed, the reader's own error, or the first entry that does not
// read back as written.
[[nodiscard]] Status check_read_back(std::span<const std::uint8_t> bytes,
                                     std::span<const internal::StoredEntry> written, const ZipLimits& limits = {});

// check_read_back over the whole file at `path`, read through a mapping
// (so that only the pages the check touches are read in). Fails with Io
// when the file cannot be read.
[[nodiscard]] Status check_read_back_file(const std::filesystem::path& path,
                                          std::span<const internal::StoredEntry> written, const ZipLimits& limits = {});

}  // namespace ofd

#endif  // OFD_PACKAGE_READ_BACK_CHECK_H_
