/*
 * Holds the parts of the file dialogs that need no toolkit: a chosen path becomes a record, an
 * extension becomes a glob pattern, and data is written to the chosen path. The GTK provider calls
 * them around its dialogs, and they can be tested without a display. They share no state.
 */
#include "platform/file_dialog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_write.h"
#include "platform/text.h"

namespace platform {

FileRecord file_record(const std::filesystem::path& path) {
  FileRecord r;
  r.name = display_path(path.filename());
  r.path = display_path(path);
  r.native_path = path;
  return r;
}

std::string filter_pattern(std::string_view extension) {
  std::string out = "*.";
  for (const char c : extension) {
    // The ranges are compared by hand so that the locale has no say. Digits, dots and the bytes of
    // non-ASCII letters are copied as they are.
    const bool lower = c >= 'a' && c <= 'z';
    const bool upper = c >= 'A' && c <= 'Z';
    if (lower || upper) {
      const char l = lower ? c : static_cast<char>(c - 'A' + 'a');
      const char u = upper ? c : static_cast<char>(c - 'a' + 'A');
      out += '[';
      out += l;
      out += u;
      out += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
      // Glob characters of the extension itself stand for themselves.
      out += '[';
      out += c;
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

ofd::Result<std::filesystem::path> write_chosen_file(const std::filesystem::path& path,
                                                     std::span<const std::uint8_t> data) {
  if (data.empty()) return path;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return std::unexpected(ofd::OfdError::io_errno(errno, path.native()));
  const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
  // The error code is kept in err because close may change errno.
  if (const int err = write_all(fd, bytes); err != 0) {
    close(fd);
    return std::unexpected(ofd::OfdError::io_errno(err, path.native()));
  }
  // Some file systems report a failed write only at close, so its result counts too.
  if (close(fd) != 0) return std::unexpected(ofd::OfdError::io_errno(errno, path.native()));
  return path;
}

}  // namespace platform
