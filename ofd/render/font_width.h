// Character advances without font files. New text objects need one advance
// per character for their DeltaX; these come from small per-family width
// tables (four width classes in em units), reached through an alias table so
// that Chinese family names and common variants find their table.
#ifndef OFD_RENDER_FONT_WIDTH_H_
#define OFD_RENDER_FONT_WIDTH_H_

#include <string>
#include <string_view>
#include <vector>

namespace ofd {

// Widths of one family, in em.
struct FontWidthTable {
  std::string family_name;
  double wide = 0.0;   // CJK, kana, hangul and full-width forms
  double other = 0.0;  // every character of no other class
  double digit = 0.0;  // "0" to "9"
  double space = 0.0;  // U+0020 only
};

// Returns the canonical family name for `name` (exact byte comparison); a
// name without an alias is returned unchanged.
std::string normalize_font_name(std::string_view name);

// Returns the table of the normalised `family_name`, or nullptr when the
// family has none. The tables are built once per process and never change.
const FontWidthTable* find_font_width_table(std::string_view family_name);

// Returns one advance per Unicode scalar value of the UTF-8 `text` at `size`.
// A family without a table prints "No font width table found for family
// name: {}" once per character and gives size * size / 6.0 per character.
// Invalid UTF-8 bytes count as one character each.
std::vector<double> measure_char_widths(std::string_view family_name, std::string_view text,
                                        double size);

}  // namespace ofd

#endif  // OFD_RENDER_FONT_WIDTH_H_
