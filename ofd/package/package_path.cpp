/*
 * Turns location text from XML parts into entry names by plain text work, with no file access and
 * no shared state. A folder prefix from base_dir_of goes into join_location, whose result may
 * still hold "..", doubled or backward separators until normalize_path resolves them.
 * is_normalized_path answers without allocating.
 */
#include "ofd/package/package_path.h"

#include <algorithm>
#include <vector>

namespace ofd {
namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string normalize_path(std::string_view path) {
  std::vector<std::string_view> segments;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !is_separator(path[end])) ++end;
    const std::string_view segment = path.substr(start, end - start);
    if (segment == "..") {
      // For "a/b/../../../c" this pops b, then a, then finds nothing to pop, leaving "c".
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string out;
  out.reserve(path.size());
  for (const std::string_view segment : segments) {
    if (!out.empty()) out += '/';
    out += segment;
  }
  return out;
}

bool is_normalized_path(std::string_view path) {
  // One pass over the characters: a save asks this of every entry name.
  if (path.empty()) return false;
  const char* segment = path.data();
  const char* const end = path.data() + path.size();
  for (const char* at = segment;; ++at) {
    if (at == end || *at == '/') {
      const auto n = at - segment;
      // The n == 0 test must come first: after a trailing "/", segment equals end and must not be
      // read.
      if (n == 0 || (segment[0] == '.' && (n == 1 || (n == 2 && segment[1] == '.')))) return false;
      if (at == end) return true;
      segment = at + 1;
    } else if (*at == '\\') {
      return false;
    }
  }
}

std::string base_dir_of(std::string_view location) {
  if (location.empty() || location == "/" || location == "\\") return {};
  std::string text(location);
  while (!text.empty() && is_separator(text.back())) text.pop_back();

  const std::size_t last_sep = text.find_last_of("/\\");
  const std::string_view last =
      last_sep == std::string::npos ? std::string_view(text)
                                    : std::string_view(text).substr(last_sep + 1);
  const std::size_t dot = last.rfind('.');
  // In ".." the last dot is at 1, not 0, so it needs its own test to stay a folder.
  const bool has_extension = dot != std::string_view::npos && dot != 0 && last != "..";
  if (has_extension) {
    text.resize(last_sep == std::string::npos ? 0 : last_sep);
  }
  text += '/';
  return text;
}

std::string join_location(std::string_view base, std::string_view location) {
  if (!location.empty() && is_separator(location.front())) return std::string(location);
  // No separator is added: base "Doc_0" with "a.png" would give "Doc_0a.png", so base must end in
  // one or be empty.
  std::string out(base);
  out += location;
  return out;
}

}  // namespace ofd
