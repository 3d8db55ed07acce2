// The texts of the ribbon, the side panels, the status bar and the welcome
// screen in the two languages of the editor. Components pass a text key
// ("open", "zoom_in_tooltip", "page_info") and show what the pack of the
// current language gives back; a key without a text shows as the key.
#ifndef APP_LANG_LANGUAGE_PACK_H_
#define APP_LANG_LANGUAGE_PACK_H_

#include <string>
#include <string_view>

namespace app {

class LanguagePack {
 public:
  virtual ~LanguagePack() = default;

  // The text of `key`: every "_tooltip" is removed from the key (case
  // matters), the rest is lower-cased, and the pack's table is searched for
  // it. Returns the key exactly as given when the table has no entry.
  // Placeholders such as "{{current}}" are left for the caller.
  virtual std::string text(std::string_view key) const = 0;
};

class EnglishPack final : public LanguagePack {
 public:
  std::string text(std::string_view key) const override;
};

class ChinesePack final : public LanguagePack {
 public:
  std::string text(std::string_view key) const override;
};

// The lookups of the two packs.
std::string english_text(std::string_view key);
std::string chinese_text(std::string_view key);

// The pack for a `language` value of the UI state: the Chinese pack for
// exactly "zh", the English pack for anything else. Both packs live for the
// whole run.
const LanguagePack& pack_for_language(std::string_view language);

}  // namespace app

#endif  // APP_LANG_LANGUAGE_PACK_H_
