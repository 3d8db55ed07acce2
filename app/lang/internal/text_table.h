// The fixed key → text tables of the language packs and the key
// normalisation they share.
#ifndef APP_LANG_INTERNAL_TEXT_TABLE_H_
#define APP_LANG_INTERNAL_TEXT_TABLE_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The product's contact address, shown after the "contact_us" label.
#define APP_LANG_CONTACT_EMAIL "support@tarvo-editor.example"

namespace app::internal {

struct TextEntry {
  std::string_view key;
  std::string_view text;
};

std::span<const TextEntry> english_table();
std::span<const TextEntry> chinese_table();

// `key` with every "_tooltip" removed and then lower-cased as full Unicode
// lower-casing would, or absent when the result cannot equal any table key
// (tables hold lower-case ASCII keys only).
std::optional<std::string> table_key(std::string_view key);

// The text of `key` in `table`, or `key` itself when it has none.
std::string lookup(std::span<const TextEntry> table, std::string_view key);

}  // namespace app::internal

#endif  // APP_LANG_INTERNAL_TEXT_TABLE_H_
