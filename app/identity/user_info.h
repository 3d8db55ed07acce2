// The local identity of the person using the editor: a user name from the
// environment, an e-mail-like address, a random identifier and the times of
// the first and the latest use. It lives in a small one-line JSON file in
// the user's own state folder and is refreshed on every document load.
#ifndef APP_IDENTITY_USER_INFO_H_
#define APP_IDENTITY_USER_INFO_H_

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ofd/base/result.h"

namespace app {

struct UserInfo {
  std::string name;          // user name from the environment, or "user"
  std::string email;         // "{name}@{host}", or "user_{first 8 of id}@local"
  std::string id;            // random version-4 UUID, hyphenated lower case
  std::string display_name;  // the name, or "用户" when the name is empty
  std::string created_at;    // RFC 3339 local time of creation
  std::string last_login;    // RFC 3339 local time of the latest load

  bool operator==(const UserInfo&) const = default;
};

// <state folder>/tarvo-editor/user_info.json, the state folder being
// $XDG_STATE_HOME or ~/.local/state. Absent when the user has no home.
std::optional<std::filesystem::path> user_info_path();

// The file's one line: a JSON object with the six keys in field order and
// no blanks; name, email and display_name have every backslash doubled and
// every double quote escaped, the other values are written as they are.
std::string user_info_line(const UserInfo& info);

// Writes `info` to user_info_path(): the folder is made private to the user
// (0700) and the file (0600) is replaced whole through a temporary file.
// Fails with an Io error when the folder or the file cannot be written.
[[nodiscard]] ofd::Status save_user_info(const UserInfo& info);

// The value of `key` in a line written by user_info_line, escaped quotes
// and backslashes read back; the empty text when the key or the end of its
// value is missing.
std::string json_string_field(std::string_view text, std::string_view key);

// The identity in the file with `last_login` renewed, or a new identity
// when the file is missing, unreadable, not UTF-8 or has no `id`; either
// way it is written back (a failure to write is ignored). Never fails.
UserInfo load_user_info();

// `t` as local date and time with the local offset, RFC 3339: a fraction of
// the second only when it is not zero (3, 6 or 9 digits, the fewest that
// hold it), then "+hh:mm" or "-hh:mm".
std::string rfc3339_local(std::chrono::system_clock::time_point t);

}  // namespace app

#endif  // APP_IDENTITY_USER_INFO_H_
