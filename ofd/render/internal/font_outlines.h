// The glyph outlines of an embedded font file read with FreeType, for a
// backend that draws glyphs as shapes of its own: the glyphs that a glyph
// mapping names by number, which no character reaches through the font's
// character map (the SVG backend's `<path>` definitions).
#ifndef OFD_RENDER_INTERNAL_FONT_OUTLINES_H_
#define OFD_RENDER_INTERNAL_FONT_OUTLINES_H_

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace ofd::internal {

class FontOutlines {
 public:
  // One glyph in font units, y pointing up.
  struct Outline {
    std::string path_data;  // SVG path data; empty for a glyph without ink
    double advance = 0;
  };

  // Returns the outlines of the font file `bytes` (copied: a font's forms
  // are kept beside its bytes, which must not be held from there), or null
  // when FreeType cannot read it as a scalable font.
  static std::shared_ptr<const FontOutlines> load(std::span<const std::uint8_t> bytes);

  ~FontOutlines();
  FontOutlines(const FontOutlines&) = delete;
  FontOutlines& operator=(const FontOutlines&) = delete;

  double units_per_em() const { return units_per_em_; }
  bool is_bold() const { return bold_; }
  bool is_italic() const { return italic_; }
  // The glyph the font's character map gives `c`; 0 when it gives none.
  std::uint32_t glyph_for(char32_t c) const;
  // The outline of glyph `id`, made once and kept; null when the font has
  // no such glyph.
  const Outline* outline(std::uint32_t id) const;

 private:
  struct Face;
  FontOutlines(std::unique_ptr<std::vector<std::uint8_t>> bytes, std::unique_ptr<Face> face);

  std::unique_ptr<std::vector<std::uint8_t>> bytes_;  // the face reads them
  std::unique_ptr<Face> face_;
  double units_per_em_ = 1000;
  bool bold_ = false;
  bool italic_ = false;
  mutable std::mutex mutex_;  // a FreeType face serves one thread at a time
  mutable std::map<std::uint32_t, Outline> outlines_;
};

}  // namespace ofd::internal

#endif  // OFD_RENDER_INTERNAL_FONT_OUTLINES_H_
