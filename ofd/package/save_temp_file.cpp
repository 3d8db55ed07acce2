#include "ofd/package/save_temp_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include <fmt/format.h>


namespace ofd {
namespace fs = std::filesystem;
namespace {

// The extended attribute that marks a file as a save's own temporary file;
// its value is the file's name, so a copy under another name is not ours.
constexpr char kMarkAttribute[] = "user.tarvo-editor.save";
constexpr std::size_t kRandomChars = 6;

OfdError zip_error(std::string text, int code) { return OfdError::zip(LibraryError{"zip", code, std::move(text)}); }

OfdError write_error(int err) { return zip_error(fmt::format("Write error: {}", std::strerror(err)), 6); }

bool is_ascii_alnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether the open file `fd` carries the mark of a save's file named `name`.
bool carries_mark(int fd, std::string_view name) {
  char value[64];
  const ssize_t n = ::fgetxattr(fd, kMarkAttribute, value, sizeof value);
  return n >= 0 && std::string_view(value, static_cast<std::size_t>(n)) == name;
}

// Whether `name` is exactly a name SaveTempFile makes: the prefix and six
// ASCII letters or digits.
bool is_save_temp_name(std::string_view name) {
  if (name.size() != kSaveTempPrefix.size() + kRandomChars || !name.starts_with(kSaveTempPrefix)) return false;
  return std::ranges::all_of(name.substr(kSaveTempPrefix.size()), is_ascii_alnum);
}

struct DirClose {
  void operator()(DIR* d) const { ::closedir(d); }
};

}  // namespace

void remove_stale_save_temps(const fs::path& folder) {
  std::unique_ptr<DIR, DirClose> dir(::opendir(folder.c_str()));
  if (!dir) return;
  const int dir_fd = ::dirfd(dir.get());
  while (const dirent* e = ::readdir(dir.get())) {
    const std::string_view name = e->d_name;
    if (!is_save_temp_name(name)) continue;
    // Not following links, and not waiting on a FIFO that has a save's name.
    const int fd = ::openat(dir_fd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat by_fd {}, by_name {};
    // A running save holds the lock from before it marks its file until
    // after the file is renamed, so a marked file whose lock is free is
    // one that no save will finish. The name must still lead to the file
    // that was checked.
    if (::fstat(fd, &by_fd) == 0 && S_ISREG(by_fd.st_mode) && carries_mark(fd, name) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dir_fd, e->d_name, &by_name, AT_SYMLINK_NOFOLLOW) == 0 && by_name.st_ino == by_fd.st_ino &&
        by_name.st_dev == by_fd.st_dev) {
      ::unlinkat(dir_fd, e->d_name, 0);
    }
    ::close(fd);
  }
}

SaveTempFile::~SaveTempFile() {
  if (fd_ >= 0) {
    ::unlink(path_.c_str());
    ::close(fd_);
  }
}

Status SaveTempFile::create(const fs::path& folder, std::optional<mode_t> mode) {
  std::string pattern = (folder / (std::string(kSaveTempPrefix) + std::string(kRandomChars, 'X'))).string();
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    return std::unexpected(zip_error(
        fmt::format("{}: Failure to create temporary file: {}", quote_path(folder.native()), std::strerror(err)),
        4));
  }
  // Locked before it is marked: no sweep ever sees the mark without the
  // lock held. A file system without extended attributes leaves the file
  // unmarked, which only means a killed save's file there stays.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::unlink(pattern.c_str());
    ::close(fd);
    return std::unexpected(zip_error(
        fmt::format("{}: Failure to lock temporary file: {}", quote_path(folder.native()), std::strerror(err)), 4));
  }
  fd_ = fd;
  path_ = pattern;
  const std::string name = path_.filename().string();
  static_cast<void>(::fsetxattr(fd_, kMarkAttribute, name.data(), name.size(), 0));
  mode_t m = 0;
  if (mode) {
    m = *mode;
  } else {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    m = 0666 & ~mask;
  }
  ::fchmod(fd_, m & 07777);
  return ok();
}

Status SaveTempFile::write(std::span<const std::uint8_t> bytes) {
  // Large bytes (an image, a font) go to the file as they are, without a
  // copy through the buffer.
  if (bytes.size() >= kDirectAt) {
    OFD_RETURN_IF_ERROR(flush());
    offset_ += bytes.size();
    return write_all(bytes);
  }
  if (buffer_.size() + bytes.size() > buffer_.capacity()) OFD_RETURN_IF_ERROR(flush());
  const std::size_t at = buffer_.size();
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  return queue(std::span<const std::uint8_t>(buffer_.data() + at, bytes.size()));
}

Status SaveTempFile::write_kept(std::span<const std::uint8_t> bytes) { return queue(bytes); }

Status SaveTempFile::flush() {
  std::size_t first = 0;
  while (first < pieces_.size()) {
    const int n = static_cast<int>(std::min<std::size_t>(pieces_.size() - first, kMaxPieces));
    const ssize_t written = ::writev(fd_, pieces_.data() + first, n);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int err = errno;
      pieces_.clear();
      buffer_.clear();
      return std::unexpected(write_error(err));
    }
    // A short write leaves the rest of the pieces, the first one cut.
    auto left = static_cast<std::size_t>(written);
    while (left > 0 && left >= pieces_[first].iov_len) left -= pieces_[first++].iov_len;
    if (left > 0) {
      pieces_[first].iov_base = static_cast<std::uint8_t*>(pieces_[first].iov_base) + left;
      pieces_[first].iov_len -= left;
    }
  }
  pieces_.clear();
  buffer_.clear();
  queued_ = 0;
  return ok();
}

// The file's bytes reach the disk before the rename (replace), and the
// folder's new entry after it: a power loss then leaves the old file or the
// new one whole, never a new name over bytes that were still in memory.
Status SaveTempFile::finish() {
  OFD_RETURN_IF_ERROR(flush());
  if (::fsync(fd_) != 0) return std::unexpected(write_error(errno));
  return ok();
}

Status SaveTempFile::replace(const fs::path& target) {
  // The mark would otherwise stay on the saved document.
  static_cast<void>(::fremovexattr(fd_, kMarkAttribute));
  if (::rename(path_.c_str(), target.c_str()) != 0) {
    const int err = errno;
    return std::unexpected(zip_error(
        fmt::format("{}: Renaming temporary file failed: {}", quote_path(target.native()), std::strerror(err)), 11));
  }
  ::close(std::exchange(fd_, -1));
  // A file system that cannot flush a folder (EINVAL) keeps its entries by
  // other means; any other failure means the rename may not last, and the
  // save says so.
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return ok();  // a folder it cannot open is one it renamed into all the same
  const int synced = ::fsync(dir);
  const int err = errno;
  ::close(dir);
  if (synced != 0 && err != EINVAL && err != ENOTSUP) {
    return std::unexpected(zip_error(
        fmt::format("{}: Flushing the folder failed: {}", quote_path(folder.native()), std::strerror(err)), 6));
  }
  return ok();
}

// Adds `bytes` to what the next flush writes; a piece that follows the last
// one in memory (buffered bytes written one after another) joins it.
Status SaveTempFile::queue(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return ok();
  offset_ += bytes.size();
  queued_ += bytes.size();
  auto* data = const_cast<std::uint8_t*>(bytes.data());
  if (!pieces_.empty() && static_cast<std::uint8_t*>(pieces_.back().iov_base) + pieces_.back().iov_len == data) {
    pieces_.back().iov_len += bytes.size();
  } else {
    pieces_.push_back(iovec{data, bytes.size()});
  }
  if (pieces_.size() >= kMaxPieces || queued_ >= kFlushAt) return flush();
  return ok();
}

Status SaveTempFile::write_all(std::span<const std::uint8_t> bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::unexpected(write_error(errno));
    at += static_cast<std::size_t>(n);
  }
  return ok();
}

}  // namespace ofd
