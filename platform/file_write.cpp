/*
 * Keeps the target whole by working on a hidden temporary file beside it, which takes over the
 * target's name as the last step. Errors travel as errno values, and io_error joins each to the
 * path it concerns, so a caller does not see the temporary name. The folder helper creates first
 * and inspects afterwards, so a folder that was already there meets the same checks as a new one.
 */
#include "platform/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

namespace platform {
namespace {

ofd::OfdError io_error(int err, const std::filesystem::path& path) {
  return ofd::OfdError::io_errno(err, path.native());
}

}  // namespace

int write_all(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

ofd::Status write_file_replacing(const std::filesystem::path& path, std::string_view data, mode_t mode) {
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
  // The temporary file shares the target's folder because rename cannot cross file systems. For
  // `a.json` the template is `.a.json.XXXXXX`.
  std::string tmpl = (dir / ("." + path.filename().native() + ".XXXXXX")).native();
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return std::unexpected(io_error(errno, path));
  const std::string tmp(name.data());
  auto fail = [&](int err) -> ofd::Status {
    close(fd);
    unlink(tmp.c_str());
    return std::unexpected(io_error(err, path));
  };
  // Set on the open descriptor, since the umask does not reduce a mode set this way.
  if (fchmod(fd, mode) != 0) return fail(errno);
  if (const int err = write_all(fd, data); err != 0) return fail(err);
  // Synced before the rename, so data that fails to reach the disk does not replace the old file.
  if (fsync(fd) != 0) return fail(errno);
  // `close` can still report a write error. `fail` is not used from here on, because it would
  // close `fd` a second time.
  if (close(fd) != 0) {
    const int err = errno;
    unlink(tmp.c_str());
    return std::unexpected(io_error(err, path));
  }
  if (rename(tmp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    unlink(tmp.c_str());
    return std::unexpected(io_error(err, path));
  }
  return {};
}

ofd::Status make_private_dir(const std::filesystem::path& dir) {
  std::error_code ec;
  if (dir.has_parent_path()) {
    std::filesystem::create_directories(dir.parent_path(), ec);
    if (ec) return std::unexpected(io_error(ec.value(), dir.parent_path()));
  }
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return std::unexpected(io_error(errno, dir));
  struct stat st {};
  // `lstat` describes a link itself, so a link to a folder fails the S_ISDIR test.
  if (lstat(dir.c_str(), &st) != 0) return std::unexpected(io_error(errno, dir));
  if (!S_ISDIR(st.st_mode)) return std::unexpected(io_error(ENOTDIR, dir));
  if (st.st_uid != geteuid()) return std::unexpected(io_error(EPERM, dir));
  if ((st.st_mode & 07777) != 0700 && chmod(dir.c_str(), 0700) != 0) {
    return std::unexpected(io_error(errno, dir));
  }
  return {};
}

}  // namespace platform
