/*
 * Sorts a font family name into serif, sans or unknown by searching its lower-case copy for known
 * words, serif words first.
 */
#include "ofd/render/cjk_family_style.h"

#include <algorithm>
#include <span>
#include <string>

namespace ofd {
namespace {

// Words of the names, in lower case for the ASCII ones. FangSong contains
// "song"; 仿宋 contains 宋.
constexpr std::string_view kSerifWords[] = {"宋", "楷", "明", "song", "simsun", "simfang", "kai", "ming", "mincho", "han serif"};
constexpr std::string_view kSansWords[] = {"黑", "等线", "圆", "hei", "dengxian", "yuan", "pingfang",
                                           "苹方", "han sans"};

bool contains_any(std::string_view name, std::span<const std::string_view> words) {
  // A word counts anywhere in the name; an empty name holds none and ends as kUnknown.
  return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return name.find(w) != name.npos; });
}

}  // namespace

CjkFamilyStyle cjk_family_style(std::string_view family) {
  std::string name(family);
  // The bytes of Chinese characters in UTF-8 lie outside A to Z, so they pass unchanged.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  // The order decides mixed names: "HeiSong" holds "song" and "hei" and gives kSerif.
  if (contains_any(name, kSerifWords)) return CjkFamilyStyle::kSerif;
  if (contains_any(name, kSansWords)) return CjkFamilyStyle::kSans;
  return CjkFamilyStyle::kUnknown;
}

}  // namespace ofd
