// The per-user folders of the XDG base directory rules: where this user's
// state and data files belong. Paths are native (bytes on Linux) and never
// pass through a text conversion.
#ifndef PLATFORM_USER_DIRS_H_
#define PLATFORM_USER_DIRS_H_

#include <filesystem>
#include <optional>

namespace platform {

// The user's home folder: $HOME when it is an absolute path, otherwise the
// home folder of the password database. Absent when neither gives one.
std::optional<std::filesystem::path> home_dir();

// $XDG_STATE_HOME when it is an absolute path, otherwise ~/.local/state.
// Absent when there is no home folder to fall back on.
std::optional<std::filesystem::path> user_state_home();

// $XDG_DATA_HOME when it is an absolute path, otherwise ~/.local/share.
// Absent when there is no home folder to fall back on.
std::optional<std::filesystem::path> user_data_home();

// The full path of the running program file, absent when the system cannot
// report it.
std::optional<std::filesystem::path> executable_path();

}  // namespace platform

#endif  // PLATFORM_USER_DIRS_H_
