// Font names in the PostScript form that producers copy from the fonts they
// used: the family's words run together, a vendor suffix, the style after a
// hyphen or comma ("CourierNewPSMT", "Arial-BoldMT", "TimesNewRomanPS-
// BoldItalicMT", "Arial,Bold"). fontconfig knows the families ("Courier
// New", "Arial") but none of these names, so the system-face lookup asks
// for the family and style they stand for.
#ifndef OFD_RENDER_POSTSCRIPT_FONT_NAME_H_
#define OFD_RENDER_POSTSCRIPT_FONT_NAME_H_

#include <optional>
#include <string>
#include <string_view>

namespace ofd {

struct PostScriptFontName {
  std::string family;  // the words of the family apart: "Times New Roman"
  bool bold = false;
  bool italic = false;

  bool operator==(const PostScriptFontName&) const = default;
};

// Returns the family and style `name` stands for when it has one of the
// PostScript forms: a "PSMT", "PS" or "MT" suffix, or a style after "-" or
// ",". Bold and italic are read from the style's words (Bold, Black, Heavy;
// Italic, Oblique), other style words (Regular, Light, ...) mean neither.
// None for a name without these forms, and for one that leaves no family.
std::optional<PostScriptFontName> postscript_font_name(std::string_view name);

}  // namespace ofd

#endif  // OFD_RENDER_POSTSCRIPT_FONT_NAME_H_
