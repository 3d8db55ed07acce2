/*
 * Creates print files and clears out old ones in one private folder. write_print_file secures the
 * folder, sweeps it, and only then creates the new file. Its name is built from the same prefix
 * and suffix that is_print_file_name tests, which is how a later sweep recognises it. Trouble
 * during the sweep does not stop a print, while trouble with the folder or the new file does.
 */
#include "platform/print/print_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/file_write.h"
#include "platform/text.h"

namespace platform {
namespace {

constexpr std::string_view kPrefix = ".tmp";
constexpr std::string_view kSuffix = ".html";
// Must equal the number of X characters in the template of write_print_file, or the sweep would no
// longer recognise the files.
constexpr std::size_t kRandomChars = 6;

bool is_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

ofd::OfdError create_failed(std::string_view reason) {
  return ofd::OfdError::other(fmt::format("创建临时文件失败: {}", reason));
}

std::string errno_text(int err, const std::filesystem::path& path) {
  return fmt::format("{}: {}", display_path(path), std::strerror(err));
}

struct DirClose {
  void operator()(DIR* d) const { closedir(d); }
};

}  // namespace

std::filesystem::path print_folder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Testing the first character rejects an empty value as well as a relative path.
  if (runtime != nullptr && runtime[0] == '/') return std::filesystem::path(runtime) / "tarvo-editor-print";
  std::error_code ec;
  std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  if (ec) tmp = "/tmp";
  // The temporary folder is shared between users, so the effective user id keeps their print
  // folders apart.
  return tmp / fmt::format("tarvo-editor-print-{}", geteuid());
}

bool is_print_file_name(std::string_view name) {
  // The exact length, 4 + 6 + 5 = 15, ensures that prefix and suffix cannot overlap and that just
  // the six middle characters remain to be tested.
  if (name.size() != kPrefix.size() + kRandomChars + kSuffix.size()) return false;
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
  for (char c : name.substr(kPrefix.size(), kRandomChars)) {
    if (!is_alnum(c)) return false;
  }
  return true;
}

void remove_stale_print_files(const std::filesystem::path& folder, std::chrono::system_clock::time_point now,
                              std::chrono::seconds max_age) {
  std::unique_ptr<DIR, DirClose> dir(opendir(folder.c_str()));
  if (!dir) return;
  // The descriptor belongs to `dir` and is closed with it. Looking up and removing both go through
  // it, so they act on the folder opened above.
  const int dir_fd = dirfd(dir.get());
  const auto cutoff = std::chrono::system_clock::to_time_t(now - max_age);
  while (const dirent* e = readdir(dir.get())) {
    if (!is_print_file_name(e->d_name)) continue;
    struct stat st {};
    // Not following links: a link is never ours to remove through.
    if (fstatat(dir_fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // A file changed exactly at the cutoff second stays.
    if (!S_ISREG(st.st_mode) || st.st_mtime >= cutoff) continue;
    unlinkat(dir_fd, e->d_name, 0);
  }
}

ofd::Result<std::filesystem::path> write_print_file(const std::filesystem::path& folder, std::string_view html) {
  if (auto made = make_private_dir(folder); !made) {
    return std::unexpected(create_failed(made.error().library_error().message));
  }
  remove_stale_print_files(folder, std::chrono::system_clock::now());

  std::string tmpl = (folder / fmt::format("{}XXXXXX{}", kPrefix, kSuffix)).native();
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  // mkostemps creates the file with O_EXCL and mode 0600.
  const int fd = mkostemps(name.data(), static_cast<int>(kSuffix.size()), O_CLOEXEC);
  if (fd < 0) return std::unexpected(create_failed(errno_text(errno, folder)));
  const std::filesystem::path path(name.data());

  // Does not close `fd`: a caller has already done so, and after a failed `close` it must not be
  // tried again. `err` is passed in before `unlink` can change errno.
  auto fail = [&](int err) -> ofd::Result<std::filesystem::path> {
    unlink(path.c_str());
    return std::unexpected(ofd::OfdError::other(fmt::format("写入临时文件失败: {}", errno_text(err, path))));
  };
  if (const int err = write_all(fd, html); err != 0) {
    close(fd);
    return fail(err);
  }
  if (close(fd) != 0) return fail(errno);
  return path;
}

}  // namespace platform
