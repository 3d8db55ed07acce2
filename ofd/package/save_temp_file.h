// The temporary file a save writes its archive to, beside the target, and
// the sweep of those that saves killed on the way left behind.
//
// The file is renamed over the target only once it is complete and on the
// disk, so a failed or killed save never leaves a damaged file where a good
// one was. Its name is kSaveTempPrefix and six letters or digits, and while
// it is being written it carries a mark (an extended attribute naming the
// file) that only this writer puts on; the sweep removes a file only when
// both hold and no running save holds its lock. Anything else in the folder,
// a user's ".ofd-save-notes.txt" included, is left alone. On a file system
// that keeps no extended attributes a killed save's file is never proven
// ours, and stays.
#ifndef OFD_PACKAGE_SAVE_TEMP_FILE_H_
#define OFD_PACKAGE_SAVE_TEMP_FILE_H_

#include <sys/types.h>
#include <sys/uio.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ofd/base/result.h"

namespace ofd {

// The prefix of the temporary files that saves write beside their target.
inline constexpr std::string_view kSaveTempPrefix = ".ofd-save-";

// Removes from `folder` the temporary files of saves that died: regular
// files with a save's name and mark whose lock nobody holds. Failures are
// not reported; what cannot be proven or removed stays.
void remove_stale_save_temps(const std::filesystem::path& folder);

// A save's temporary file: created, locked and marked in the target's
// folder, written at its end (buffered, large pieces directly), flushed to
// the disk by finish() and renamed over the target by replace(). Until
// replace() succeeds, the destructor removes it.
class SaveTempFile {
 public:
  SaveTempFile() = default;
  SaveTempFile(const SaveTempFile&) = delete;
  SaveTempFile& operator=(const SaveTempFile&) = delete;
  ~SaveTempFile();

  // Creates the file in `folder` with permissions `mode` (those the target
  // has; for a new target, those the umask leaves). Fails with Zip when no
  // file can be made there.
  [[nodiscard]] Status create(const std::filesystem::path& folder, std::optional<mode_t> mode);

  // Writes `bytes` at the end; offset() grows with them.
  [[nodiscard]] Status write(std::span<const std::uint8_t> bytes);

  // Writes `bytes`, which stay where they are until finish() (an entry of
  // the archive a save copies from), without copying them.
  [[nodiscard]] Status write_kept(std::span<const std::uint8_t> bytes);

  // Writes everything queued, in order, with as few calls as it takes.
  [[nodiscard]] Status flush();

  // Flushes the file and brings its bytes to the disk: from here it holds
  // the whole archive and can be read back at path() before replace().
  [[nodiscard]] Status finish();

  // Renames the finished file over `target` and flushes the folder. The
  // lock is held until the rename is done, so no other save's sweep takes
  // the file between its mark going and its renaming.
  [[nodiscard]] Status replace(const std::filesystem::path& target);

  const std::filesystem::path& path() const { return path_; }
  std::uint64_t offset() const { return offset_; }

 private:
  [[nodiscard]] Status queue(std::span<const std::uint8_t> bytes);
  [[nodiscard]] Status write_all(std::span<const std::uint8_t> bytes);

  // The bytes queued before a flush: 8 MiB at most, in at most as many
  // pieces as one writev takes.
  static constexpr std::size_t kFlushAt = std::size_t{8} << 20;
  static constexpr std::size_t kMaxPieces = 1024;
  static constexpr std::size_t kDirectAt = std::size_t{64} << 10;
  static constexpr std::size_t kBufferSize = std::size_t{1} << 20;
  int fd_ = -1;
  std::filesystem::path path_;
  // Copies of bytes that do not outlive their write (headers, deflated
  // entries); never grows past its first capacity, so queued pieces that
  // point into it stay valid until the flush.
  std::vector<std::uint8_t> buffer_ = [] {
    std::vector<std::uint8_t> b;
    b.reserve(kBufferSize);
    return b;
  }();
  std::vector<iovec> pieces_;
  std::size_t queued_ = 0;
  std::uint64_t offset_ = 0;
};

}  // namespace ofd

#endif  // OFD_PACKAGE_SAVE_TEMP_FILE_H_
