// The files print documents are written to for the browser to open: one new
// file per print, readable by this user only, in a folder of this user's own,
// named so that a browser recognises it as HTML. A file must outlive the
// print call (the browser reads it later), so files older than a day are
// removed when the next one is written.
#ifndef PLATFORM_PRINT_PRINT_FILE_H_
#define PLATFORM_PRINT_PRINT_FILE_H_

#include <chrono>
#include <filesystem>
#include <string_view>

#include "ofd/base/result.h"

namespace platform {

// How long a print file is kept at least.
inline constexpr std::chrono::hours kPrintFileLifetime{24};

// The folder of print files: "tarvo-editor-print" in $XDG_RUNTIME_DIR when
// that is an absolute path, else "tarvo-editor-print-<uid>" in the system's
// temporary folder.
std::filesystem::path print_folder();

// True for a name this module gives: ".tmp", six letters or digits, ".html".
bool is_print_file_name(std::string_view name);

// Removes the print files (by name, regular files only) in `folder` last
// changed before `now - max_age`. Other entries are left alone; failures
// are ignored.
void remove_stale_print_files(const std::filesystem::path& folder,
                              std::chrono::system_clock::time_point now,
                              std::chrono::seconds max_age = kPrintFileLifetime);

// Makes `folder` (0700, owned by this user, not a link), removes its stale
// print files, then creates a new print file there (never an existing one:
// created exclusively, mode 0600) holding `html`. Returns its path. Fails
// with Other "创建临时文件失败: {}" when the folder or the file cannot be
// made, or Other "写入临时文件失败: {}" when writing fails (the file is
// removed again).
[[nodiscard]] ofd::Result<std::filesystem::path> write_print_file(const std::filesystem::path& folder,
                                                                  std::string_view html);

}  // namespace platform

#endif  // PLATFORM_PRINT_PRINT_FILE_H_
