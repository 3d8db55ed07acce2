/*
 * Builds an `xdg-open` argument vector and has the runner start it. The text of the target alone
 * decides its form: an empty one or one with a scheme passes unchanged, the rest become file URIs,
 * and nothing checks that the file exists.
 */
#include "platform/open_with_system.h"

#include <glib.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

namespace platform {
namespace {

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
bool has_uri_scheme(std::string_view s) {
  // For `mailto:x` the loop meets the colon at index 6 and accepts; `/tmp/a:b` already fails on
  // its first character.
  if (s.empty() || !is_alpha(s[0])) return false;
  for (size_t i = 1; i < s.size(); ++i) {
    const char c = s[i];
    if (c == ':') return true;
    if (!is_alpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

std::string file_uri(std::string_view path_bytes) {
  std::error_code ec;
  // g_filename_to_uri accepts absolute paths only, so a relative one is first resolved against the
  // working directory.
  std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(std::string(path_bytes)), ec);
  if (ec) p = std::filesystem::path(std::string(path_bytes));
  gchar* uri = g_filename_to_uri(p.c_str(), nullptr, nullptr);
  if (uri == nullptr) return "file://" + p.native();
  std::string out(uri);
  g_free(uri);
  return out;
}

}  // namespace

std::vector<std::string> open_command(std::string_view target) {
  std::string arg = target.empty() || has_uri_scheme(target) ? std::string(target) : file_uri(target);
  return {"xdg-open", std::move(arg)};
}

void open_url(std::string_view target, CommandRunner& runner) {
  auto started = runner.start(open_command(target));
  if (!started) {
    std::fputs(fmt::format("Failed to open URL: {}\n", started.error().library_error().message).c_str(), stderr);
  }
}

}  // namespace platform
