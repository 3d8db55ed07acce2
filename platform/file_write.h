// Writing small files so that a reader never sees half of one and another
// user cannot slip a file or a link in their place.
#ifndef PLATFORM_FILE_WRITE_H_
#define PLATFORM_FILE_WRITE_H_

#include <sys/types.h>

#include <filesystem>
#include <string_view>

#include "ofd/base/result.h"

namespace platform {

// Writes all of `data` to the open file `fd`, again after an interrupted
// write. Returns 0, or the errno of the write that failed.
[[nodiscard]] int write_all(int fd, std::string_view data);

// Replaces the file at `path` with `data`: writes a new file with the
// permission bits `mode` beside it, then renames it over `path`. The folder
// must exist. Fails with an Io error (and leaves `path` as it was) when the
// new file cannot be written or renamed.
[[nodiscard]] ofd::Status write_file_replacing(const std::filesystem::path& path, std::string_view data,
                                               mode_t mode);

// Makes `dir` (and its missing parents) and leaves it a folder of the
// current user that only that user can open (0700). Fails with an Io error
// when it cannot be made, is not a folder (a link included) or belongs to
// someone else.
[[nodiscard]] ofd::Status make_private_dir(const std::filesystem::path& dir);

}  // namespace platform

#endif  // PLATFORM_FILE_WRITE_H_
