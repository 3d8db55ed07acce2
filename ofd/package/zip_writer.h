// Writing a list of (entry name, bytes) as a ZIP archive file. Saving a
// document ends here: every entry deflated, stamped with a UTC time, and the
// archive written beside the target and renamed over it only once complete,
// so that a failed save never leaves a damaged file where a good one was.
#ifndef OFD_PACKAGE_ZIP_WRITER_H_
#define OFD_PACKAGE_ZIP_WRITER_H_

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ofd/base/result.h"
#include "ofd/package/zip_reader.h"

namespace ofd {

// Returns `name` as it is stored in a saved package: "\" read as "/", no
// leading "/", no empty or "." segments, each ".." removing the segment
// before it. Fails with Zip when a ".." would climb above the package root
// or nothing remains.
[[nodiscard]] Result<std::string> normalize_entry_name(std::string_view name);

// Writes `entries` as a ZIP archive to `target`, replacing the file there.
// Names are normalised first; when two entries end up with the same name
// the later one's bytes are written, at the earlier one's place. Every entry
// is deflated at the default level and stamped with `modified` (now when
// absent) as UTC in the DOS time fields.
// Fails with Io when `target` cannot be opened for writing (a directory, a
// path through a file), and with Zip when a name is refused (see
// normalize_entry_name), there is no entry at all, an entry cannot be added
// or the archive cannot be finished (a missing or unwritable folder, a full
// disk). In every failure the file at `target` is left as it was.
[[nodiscard]] Status write_zip_file(const std::filesystem::path& target, const ZipEntries& entries,
                                    std::optional<std::time_t> modified = std::nullopt);

}  // namespace ofd

#endif  // OFD_PACKAGE_ZIP_WRITER_H_
