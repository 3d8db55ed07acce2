// Writing a ZIP archive file from a list of entries. Saving a document ends
// here. The archive goes to a temporary file beside the target, which is
// renamed over it only once complete (save_temp_file.h), so a failed save
// never leaves a damaged file where a good one was. A target that is a
// symbolic link gets the file the link points to, and the link stays.
//
// Entries are written one at a time: bytes that a producer makes are held
// only while their entry is written, and an entry copied from an archive
// that was read keeps its compressed bytes (no inflating and deflating).
#ifndef OFD_PACKAGE_ZIP_WRITER_H_
#define OFD_PACKAGE_ZIP_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ofd/base/result.h"
#include "ofd/package/zip_archive.h"
#include "ofd/package/zip_reader.h"

namespace ofd {

// Returns `name` as it is stored in a saved package: "\" read as "/", no
// leading "/", no empty or "." segments, each ".." removing the segment
// before it. Fails with Zip when a ".." would climb above the package root
// or nothing remains.
[[nodiscard]] Result<std::string> normalize_entry_name(std::string_view name);

// One entry to write and where its bytes come from: `bytes` as given, the
// result of `produce` (called when the entry is written; its failure fails
// the write), or entry `index` of `archive`, copied compressed as stored.
struct ZipEntrySource {
  std::string name;
  std::span<const std::uint8_t> bytes;
  std::function<Result<std::vector<std::uint8_t>>()> produce;
  const ZipArchive* archive = nullptr;
  std::size_t index = 0;
};

// What a write could not carry over: the copied entries whose stored bytes
// cannot be read whole (they run past the end of the archive, their local
// header is not where the directory says, they are encrypted where they
// cannot be placed), by the names they would have had. The write leaves
// them out rather than fail for bytes that no one reads.
struct ZipWriteReport {
  std::vector<std::string> left_out;
};

// Writes `entries` as a ZIP archive to `target`, replacing the file there.
// Names are normalised first; when two entries end up with the same name
// the later one is written, at the earlier one's place. Entries that are not
// copied are deflated at the default level; every entry is stamped with
// `modified` (now when absent) as UTC in the DOS time fields, but for
// copies that keep their record (encrypted entries, methods not decoded
// here), which keep their own. A copy whose stored bytes cannot be read is
// left out and named in the report.
// Fails with Io when `target` cannot be opened for writing (a directory, a FIFO,
// a device or any other file that is not a regular one, or a link to such; a
// path through a file; a file the user has no permission to write, even in a
// folder they may write to), and with Zip when a name is refused (see
// normalize_entry_name), there is no entry at all, an entry cannot be made
// or copied or the archive cannot be finished (a missing or unwritable
// folder, a full disk), or with the failure of a producer, and with Zip when
// the archive written would not open again (see read_back_check.h: past the
// reader's limits, or not reading back as written). In every failure the
// file at `target` is left as it was and the temporary file is removed.
[[nodiscard]] Result<ZipWriteReport> write_zip_entries(const std::filesystem::path& target,
                                                       std::span<const ZipEntrySource> entries,
                                                       std::optional<std::time_t> modified = std::nullopt);

// write_zip_entries over (name, bytes) pairs.
[[nodiscard]] Status write_zip_file(const std::filesystem::path& target, const ZipEntries& entries,
                                    std::optional<std::time_t> modified = std::nullopt);

}  // namespace ofd

#endif  // OFD_PACKAGE_ZIP_WRITER_H_
