/*
 * Splits an accept text at its commas and sorts each trimmed entry into glob patterns or
 * lower-case MIME types, while building the display name from the entries that were kept. Letter
 * case is handled for ASCII only, independent of the locale.
 */
#include "ui/desktop/file_accept.h"

namespace ui::desktop {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_token_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$&-^_.+").find(c) != std::string_view::npos;
}

// type "/" subtype, or type "/*"; RFC 6838 token characters only.
bool is_mime(std::string_view s) {
  const auto slash = s.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == s.size()) return false;
  const std::string_view type = s.substr(0, slash);
  const std::string_view sub = s.substr(slash + 1);
  for (char c : type) {
    if (!is_token_char(c)) return false;
  }
  if (sub == "*") return true;
  for (char c : sub) {
    if (!is_token_char(c)) return false;
  }
  return true;
}

}  // namespace

std::string extension_glob(std::string_view extension) {
  std::string glob = "*";
  for (char c : extension) {
    // Only letters differ between the two forms, so ".a*1" becomes "*.[aA]\*1".
    if (lower(c) != upper(c)) {
      glob += '[';
      glob += lower(c);
      glob += upper(c);
      glob += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
      glob += '\\';
      glob += c;
    } else {
      glob += c;
    }
  }
  return glob;
}

std::optional<AcceptFilter> accept_filter(std::string_view accept) {
  AcceptFilter filter;
  while (!accept.empty()) {
    const auto comma = accept.find(',');
    const std::string_view entry = trim(accept.substr(0, comma));
    // Without a comma the rest becomes empty, which ends the loop after this entry.
    accept = comma == std::string_view::npos ? std::string_view() : accept.substr(comma + 1);
    // A lone dot falls through to is_mime, has no slash and is skipped.
    if (entry.size() > 1 && entry.front() == '.') {
      filter.patterns.push_back(extension_glob(entry));
    } else if (is_mime(entry)) {
      std::string mime;
      for (char c : entry) mime += lower(c);
      filter.mime_types.push_back(std::move(mime));
    } else {
      continue;
    }
    if (!filter.name.empty()) filter.name += ", ";
    // The name keeps the case as written: ".PNG" shows as "*.PNG" beside the pattern
    // "*.[pP][nN][gG]".
    filter.name += entry.front() == '.' ? "*" + std::string(entry) : std::string(entry);
  }
  if (filter.patterns.empty() && filter.mime_types.empty()) return std::nullopt;
  return filter;
}

}  // namespace ui::desktop
