/*
 * Computes character advances from built-in tables of widths in em. A family name is first
 * replaced by its canonical name, which then selects a table; each decoded character falls into
 * one of four classes, and its width is scaled by the font size. A family without a table gets a
 * fallback advance and a printed notice for each character.
 */
#include "ofd/render/font_width.h"

#include <array>
#include <cstdio>
#include <map>
#include <utility>

#include <fmt/core.h>

#include "ofd/render/internal/utf8.h"

namespace ofd {
namespace {

struct Alias {
  std::string_view name;
  std::string_view canonical;
};

// An alias needs no table behind its canonical name: "仿宋" becomes "FangSong", which has none and
// so gets the fallback advance. Names are replaced once, so a canonical name must not rely on
// another alias.
constexpr std::array<Alias, 24> kAliases = {{
    {"宋体", "SimSun"},
    {"宋体常规", "SimSun"},
    {"新宋体", "NSimSun"},
    {"黑体", "SimHei"},
    {"黑体常规", "SimHei"},
    {"HeiTi", "SimHei"},
    {"Hei", "SimHei"},
    {"楷体", "KaiTi"},
    {"楷体常规", "KaiTi"},
    {"KaiTi_GB2312", "KaiTi"},
    {"Kai", "KaiTi"},
    {"仿宋", "FangSong"},
    {"仿宋GB2312", "FangSong"},
    {"FangSong_GB2312", "FangSong"},
    {"微软雅黑", "Microsoft YaHei"},
    {"雅黑", "Microsoft YaHei"},
    {"微软雅黑 Light", "Microsoft YaHei Light"},
    {"苹方", "PingFang SC"},
    {"苹方-简", "PingFang SC"},
    {"思源黑体", "Source Han Sans"},
    {"思源宋体", "Source Han Serif"},
    {"Times", "Times New Roman"},
    {"TimesRoman", "Times New Roman"},
    {"Courier", "Courier New"},
}};

const std::map<std::string, FontWidthTable, std::less<>>& font_width_tables() {
  // A function-local static is initialised once, under the compiler's guard.
  static const std::map<std::string, FontWidthTable, std::less<>> tables = [] {
    std::map<std::string, FontWidthTable, std::less<>> t;
    // The numbers follow the field order of FontWidthTable: wide, other, digit, space.
    const FontWidthTable entries[] = {
        {"SimSun", 1.0, 0.5, 0.5, 0.25},
        {"SimHei", 1.0, 0.55, 0.55, 0.25},
        {"KaiTi", 0.95, 0.48, 0.48, 0.25},
        {"Microsoft YaHei", 1.0, 0.55, 0.55, 0.3},
        {"Arial", 1.0, 0.55, 0.55, 0.28},
        {"Times New Roman", 1.0, 0.5, 0.5, 0.25},
        {"Courier New", 0.6, 0.6, 0.6, 0.6},
    };
    for (const auto& e : entries) t.emplace(e.family_name, e);
    return t;
  }();
  return tables;
}

// The ranges include both ends. Characters just outside them, such as U+FF5F after the full-width
// forms, count as "other".
bool is_wide(char32_t c) {
  return (c >= 0x3000 && c <= 0x303F) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0x3040 && c <= 0x309F) || (c >= 0x30A0 && c <= 0x30FF) ||
         (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xFF01 && c <= 0xFF5E);
}

double class_width(const FontWidthTable& t, char32_t c) {
  // Wide characters are tested first, but the classes do not overlap: a full-width digit or the
  // ideographic space U+3000 is wide, while the digit and space classes hold ASCII characters
  // only.
  if (is_wide(c)) return t.wide;
  if (c >= U'0' && c <= U'9') return t.digit;
  if (c == U' ') return t.space;
  return t.other;
}

}  // namespace

std::string normalize_font_name(std::string_view name) {
  for (const auto& a : kAliases) {
    if (a.name == name) return std::string(a.canonical);
  }
  return std::string(name);
}

const FontWidthTable* find_font_width_table(std::string_view family_name) {
  const auto& tables = font_width_tables();
  // The lookup is exact after normalising, so case and stray spaces matter. The pointer stays
  // valid because the map is static and constant.
  auto it = tables.find(normalize_font_name(family_name));
  return it == tables.end() ? nullptr : &it->second;
}

std::vector<double> measure_char_widths(std::string_view family_name, std::string_view text,
                                        double size) {
  std::vector<double> out;
  for (char32_t c : internal::decode_utf8(text)) {
    if (const FontWidthTable* t = find_font_width_table(family_name)) {
      // Keep this exact order of operations: the values end up in documents
      // and must match other writers to the last bit.
      out.push_back(class_width(*t, c) * 6.0 * size / 6.0);
    } else {
      // Prints the name as the caller gave it, not the canonical one, once for each character; an
      // empty text prints nothing.
      fmt::print("No font width table found for family name: {}\n", family_name);
      // The fallback grows with the square of the size: 12 gives 12 * 12 / 6 = 24 per character, 6
      // gives 6.
      out.push_back(size * size / 6.0);
    }
  }
  return out;
}

}  // namespace ofd
