/*
 * Converts part text between its "ofd:"-prefixed form and the bare names the record mapping uses,
 * by scanning characters rather than parsing. read_part strips prefixes before the record is read,
 * and write_part passes the written element through finish_part. Messages from either direction
 * become conversion errors here.
 */
#include "ofd/xml/internal/part_io.h"

#include "ofd/xml/ofd_xml.h"

namespace ofd::xml {
namespace {

// `from` must not be empty, or `i` would never advance and the loop would not end. Replaced text
// is not scanned again.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (true) {
    const size_t at = text.find(from, i);
    if (at == std::string_view::npos) break;
    out.append(text.substr(i, at - i));
    out.append(to);
    i = at + from.size();
  }
  out.append(text.substr(i));
  return out;
}

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_alnum(char c) {
  return is_upper(c) || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Length of a name [A-Z][a-zA-Z0-9]+ at `s[i]`, 0 when there is none.
size_t tag_name_at(std::string_view s, size_t i) {
  // The bounds test comes first, so `i` may lie at the end, as after a trailing "<".
  if (i + 1 >= s.size() || !is_upper(s[i]) || !is_alnum(s[i + 1])) return 0;
  size_t k = i + 2;
  while (k < s.size() && is_alnum(s[k])) ++k;
  return k - i;
}

}  // namespace

std::string strip_ofd_prefix(std::string_view text) {
  return replace_all(replace_all(text, "<ofd:", "<"), "</ofd:", "</");
}

std::string finish_part(std::string_view body) {
  std::string out(kDeclaration);
  out.reserve(body.size() + body.size() / 4 + 96);
  bool namespace_done = false;
  size_t i = 0;
  while (i < body.size()) {
    const char c = body[i];
    if (c != '<') {
      out += c;
      ++i;
      continue;
    }
    const bool end_tag = i + 1 < body.size() && body[i + 1] == '/';
    const size_t name_at = i + (end_tag ? 2 : 1);
    const size_t len = tag_name_at(body, name_at);
    // Comments, processing instructions and one-letter names give 0 and pass through unchanged.
    if (len == 0) {
      out += c;
      ++i;
      continue;
    }
    out += end_tag ? "</ofd:" : "<ofd:";
    out.append(body.substr(name_at, len));
    if (!end_tag && !namespace_done) {
      // Goes directly after the name, so `Page ID="1"` becomes `ofd:Page xmlns:ofd="..." ID="1"`.
      out += " xmlns:ofd=\"";
      out += kOfdNamespace;
      out += '"';
      namespace_done = true;
    }
    i = name_at + len;
  }
  return out;
}

OfdError read_error(std::string_view message) {
  return OfdError::conversion("from_str XML解析错误: " + std::string(message));
}

OfdError write_error(std::string_view message) {
  return OfdError::conversion("序列化失败: " + std::string(message));
}

}  // namespace ofd::xml
