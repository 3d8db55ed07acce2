#include "ofd/render/postscript_font_name.h"

#include <initializer_list>

namespace ofd {
namespace {

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Drops the vendor suffix ("PSMT", "PS", "MT") of a name part; returns
// whether there was one. A part that is nothing but the suffix keeps it.
bool drop_vendor_suffix(std::string_view& part) {
  for (std::string_view suffix : {"PSMT", "PS", "MT"}) {
    if (part.size() > suffix.size() && part.ends_with(suffix)) {
      part.remove_suffix(suffix.size());
      return true;
    }
  }
  return false;
}

// "TimesNewRoman" -> "Times New Roman": a word begins where a capital
// follows a small letter ("STSong" stays one word).
std::string words_apart(std::string_view run_together) {
  std::string out;
  for (std::size_t i = 0; i < run_together.size(); ++i) {
    if (i > 0 && is_upper(run_together[i]) && is_lower(run_together[i - 1])) out += ' ';
    out += run_together[i];
  }
  return out;
}

bool has_word(std::string_view lower, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    if (lower.find(w) != lower.npos) return true;
  }
  return false;
}

}  // namespace

std::optional<PostScriptFontName> postscript_font_name(std::string_view name) {
  const std::size_t cut = name.find_first_of("-,");
  std::string_view base = trimmed(name.substr(0, cut));
  std::string_view style = cut == name.npos ? std::string_view() : trimmed(name.substr(cut + 1));
  const bool suffixed = drop_vendor_suffix(base);
  base = trimmed(base);
  if (base.empty() || (cut == name.npos && !suffixed)) return std::nullopt;

  PostScriptFontName parts;
  parts.family = words_apart(base);
  drop_vendor_suffix(style);
  std::string lower(style);
  for (char& c : lower) {
    if (is_upper(c)) c = static_cast<char>(c - 'A' + 'a');
  }
  parts.bold = has_word(lower, {"bold", "black", "heavy"});
  parts.italic = has_word(lower, {"italic", "oblique"});
  return parts;
}

}  // namespace ofd
