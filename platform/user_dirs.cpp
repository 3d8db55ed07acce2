/*
 * Looks each folder up in the environment first and falls back on a path below the home folder,
 * which itself falls back from HOME to the password database. Absence at the last step is passed
 * on as nullopt.
 */
#include "platform/user_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace platform {
namespace {

// The base-directory rules say a relative value is invalid and must be
// ignored, as an empty one is.
std::optional<std::filesystem::path> absolute_env(const char* name) {
  const char* v = std::getenv(name);
  // An empty value is rejected here too, as its first character is the terminating zero.
  if (v == nullptr || v[0] != '/') return std::nullopt;
  return std::filesystem::path(v);
}

std::optional<std::filesystem::path> xdg_dir(const char* name, const char* fallback) {
  if (auto dir = absolute_env(name)) return dir;
  auto home = home_dir();
  if (!home) return std::nullopt;
  return *home / fallback;
}

}  // namespace

std::optional<std::filesystem::path> home_dir() {
  if (auto home = absolute_env("HOME")) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system sets no limit; 16384 bytes are used then.
  std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd pw{};
  passwd* found = nullptr;
  // A missing entry is not an error for getpwuid_r: it returns 0 and leaves `found` null, so both
  // are tested.
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr || found->pw_dir[0] != '/') {
    return std::nullopt;
  }
  // pw_dir points into `buf`, so the path has to copy it before returning.
  return std::filesystem::path(found->pw_dir);
}

std::optional<std::filesystem::path> user_state_home() {
  return xdg_dir("XDG_STATE_HOME", ".local/state");
}

std::optional<std::filesystem::path> user_data_home() {
  return xdg_dir("XDG_DATA_HOME", ".local/share");
}

std::optional<std::filesystem::path> executable_path() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || p.empty()) return std::nullopt;
  return p;
}

}  // namespace platform
