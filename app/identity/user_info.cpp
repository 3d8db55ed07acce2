/*
 * Keeps one user identity in a small JSON file and stamps it with the time of each load.
 * load_user_info reads the file; a non-empty id decides whether the stored fields are taken over
 * or new_identity builds fresh ones from the environment, and either result goes through
 * save_user_info before it is returned. user_info_line and json_string_field belong together: the
 * escaping done by the one lets the other find keys by plain text search.
 */
#include "app/identity/user_info.h"

#include <cerrno>
#include <ctime>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/file_write.h"
#include "platform/text.h"
#include "platform/user_dirs.h"
#include "platform/uuid.h"

namespace app {
namespace {

std::string escaped(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (const char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

// A variable that is set counts even when empty; one that is not UTF-8
// counts as unset.
std::optional<std::string> env_text(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || !platform::is_utf8(v)) return std::nullopt;
  return std::string(v);
}

std::string env_or(const char* first, const char* second, const char* fallback) {
  if (auto v = env_text(first)) return *v;
  if (auto v = env_text(second)) return *v;
  return fallback;
}

std::optional<std::string> read_text_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  // An empty file sets failbit on ss, not on in, and so gives an empty text rather than none.
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  std::string text = ss.str();
  if (!platform::is_utf8(text)) return std::nullopt;
  return text;
}

UserInfo new_identity() {
  UserInfo info;
  info.name = env_or("USER", "USERNAME", "user");
  const std::string host = env_or("HOSTNAME", "COMPUTERNAME", "localhost");
  // Must precede the e-mail, whose fallback is cut from this id.
  info.id = platform::new_uuid_string();
  info.email = !info.name.empty() && !host.empty() ? fmt::format("{}@{}", info.name, host)
                                                   : fmt::format("user_{}@local", info.id.substr(0, 8));
  info.display_name = info.name.empty() ? "用户" : info.name;
  info.created_at = rfc3339_local(std::chrono::system_clock::now());
  info.last_login = info.created_at;
  return info;
}

}  // namespace

std::optional<std::filesystem::path> user_info_path() {
  auto state = platform::user_state_home();
  if (!state) return std::nullopt;
  return *state / "tarvo-editor" / "user_info.json";
}

std::string user_info_line(const UserInfo& info) {
  return fmt::format(
      R"({{"name":"{}","email":"{}","id":"{}","display_name":"{}","created_at":"{}","last_login":"{}"}})",
      escaped(info.name), escaped(info.email), info.id, escaped(info.display_name), info.created_at,
      info.last_login);
}

ofd::Status save_user_info(const UserInfo& info) {
  const auto path = user_info_path();
  if (!path) return std::unexpected(ofd::OfdError::io_errno(ENOENT, "no home folder for user_info.json"));
  OFD_RETURN_IF_ERROR(platform::make_private_dir(path->parent_path()));
  return platform::write_file_replacing(*path, user_info_line(info), 0600);
}

std::string json_string_field(std::string_view text, std::string_view key) {
  // Escaped quotes carry a backslash, so "id":" cannot match inside a stored name; a blank after
  // the colon would not match either.
  const std::string pattern = fmt::format("\"{}\":\"", key);
  const size_t at = text.find(pattern);
  if (at == std::string_view::npos) return {};
  std::string value;
  for (size_t i = at + pattern.size(); i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') return value;
    // Both characters are consumed together, so in c\\" the second backslash does not escape the
    // closing quote.
    if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) {
      value += text[++i];
    } else {
      value += c;
    }
  }
  return {};
}

UserInfo load_user_info() {
  const auto path = user_info_path();
  std::optional<std::string> text;
  if (path) text = read_text_file(*path);
  UserInfo info;
  if (text) info.id = json_string_field(*text, "id");
  // A non-empty id means text is present, which the dereferences below rely on.
  if (!info.id.empty()) {
    info.name = json_string_field(*text, "name");
    info.email = json_string_field(*text, "email");
    info.display_name = json_string_field(*text, "display_name");
    info.created_at = json_string_field(*text, "created_at");
    info.last_login = rfc3339_local(std::chrono::system_clock::now());
  } else {
    info = new_identity();
  }
  // The next load tries again; nothing here may stop a document load.
  (void)save_user_info(info);
  return info;
}

std::string rfc3339_local(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  const auto ns_total = duration_cast<nanoseconds>(t.time_since_epoch()).count();
  long long secs = ns_total / 1'000'000'000;
  long long ns = ns_total % 1'000'000'000;
  // Division truncates towards zero, so one nanosecond before the epoch gives 0 s and -1 ns;
  // borrowing a second makes it -1 s and 999999999 ns.
  if (ns < 0) {
    ns += 1'000'000'000;
    --secs;
  }
  const std::time_t tt = static_cast<std::time_t>(secs);
  std::tm tm{};
  localtime_r(&tt, &tm);
  std::string out = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1,
                                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  if (ns != 0) {
    // Coarsest unit first: 120000000 gives .120, while 5000 fails this test and gives .000005.
    if (ns % 1'000'000 == 0) out += fmt::format(".{:03}", ns / 1'000'000);
    else if (ns % 1'000 == 0) out += fmt::format(".{:06}", ns / 1'000);
    else out += fmt::format(".{:09}", ns);
  }
  const long off = tm.tm_gmtoff;
  // The sign is split off first so that both parts divide as positive numbers: -12600 gives 12600,
  // then 3 h and 1800 s, written -03:30.
  const long mag = off < 0 ? -off : off;
  out += fmt::format("{}{:02}:{:02}", off < 0 ? '-' : '+', mag / 3600, (mag % 3600) / 60);
  return out;
}

}  // namespace app
