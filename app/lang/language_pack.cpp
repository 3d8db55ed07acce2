/*
 * Turns a text key into English or Chinese text. The free functions and the pack classes all end
 * in lookup, which normalises the key with table_key and scans the table from the front; a miss
 * hands back the caller's own key, not the normalised one.
 */
#include "app/lang/language_pack.h"

#include "app/lang/internal/text_table.h"

namespace app {
namespace internal {

std::optional<std::string> table_key(std::string_view key) {
  constexpr std::string_view kSuffix = "_tooltip";
  std::string stripped;
  stripped.reserve(key.size());
  for (size_t i = 0; i < key.size();) {
    // A single pass: text joined by a removal is not examined again, so "_tool_tooltiptip" ends as
    // "_tooltip".
    if (key.substr(i, kSuffix.size()) == kSuffix) {
      i += kSuffix.size();
    } else {
      stripped += key[i++];
    }
  }
  // Only ASCII letters and the Kelvin sign (U+212A → "k") lower-case into
  // ASCII; any other non-ASCII character stays non-ASCII and so can never
  // match a table key.
  constexpr std::string_view kKelvin = "\xE2\x84\xAA";
  // Lower-casing follows the removal, so an upper-case "_TOOLTIP" stays in the key.
  std::string lowered;
  lowered.reserve(stripped.size());
  for (size_t i = 0; i < stripped.size();) {
    const char c = stripped[i];
    if (static_cast<unsigned char>(c) < 0x80) {
      lowered += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      ++i;
    } else if (std::string_view(stripped).substr(i, kKelvin.size()) == kKelvin) {
      lowered += 'k';
      i += kKelvin.size();
    } else {
      return std::nullopt;
    }
  }
  return lowered;
}

std::string lookup(std::span<const TextEntry> table, std::string_view key) {
  if (const auto normal = table_key(key)) {
    for (const TextEntry& e : table) {
      if (e.key == *normal) return std::string(e.text);
    }
  }
  return std::string(key);
}

}  // namespace internal

std::string english_text(std::string_view key) { return internal::lookup(internal::english_table(), key); }
std::string chinese_text(std::string_view key) { return internal::lookup(internal::chinese_table(), key); }

std::string EnglishPack::text(std::string_view key) const { return english_text(key); }
std::string ChinesePack::text(std::string_view key) const { return chinese_text(key); }

const LanguagePack& pack_for_language(std::string_view language) {
  // Built on the first call and shared by later ones, so returned references stay valid and equal
  // languages give the same object.
  static const EnglishPack english;
  static const ChinesePack chinese;
  if (language == "zh") return chinese;
  return english;
}

}  // namespace app
