// Typefaces of the raster backend: system families found through
// fontconfig (with a Chinese language hint, so that Chinese family names that
// the system lacks still reach a face with CJK glyphs) and faces made from
// font bytes embedded in a document.
#ifndef OFD_RENDER_RASTER_INTERNAL_RASTER_FONTS_H_
#define OFD_RENDER_RASTER_INTERNAL_RASTER_FONTS_H_

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace ofd::raster {

// One loaded face. Shared between the font cache and drawing calls.
class Typeface {
 public:
  struct Impl;
  explicit Typeface(std::unique_ptr<Impl> impl);
  ~Typeface();
  Typeface(const Typeface&) = delete;
  Typeface& operator=(const Typeface&) = delete;

  // Returns whether the face has a glyph for `c`.
  bool has_glyph(char32_t c) const;
  // Returns whether the face is a bold or an italic one, as it says itself.
  bool is_bold() const;
  bool is_italic() const;
  // The number of glyphs of the face: glyph numbers run below it.
  std::uint32_t glyph_count() const;
  // The face's family name as the font file states it.
  std::string family() const;
  Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// Returns the best system face for `family` in normal style, or bold or
// italic when asked (a face that lacks them may be given), or nullptr when
// fontconfig finds no usable font file at all.
std::shared_ptr<const Typeface> match_system_typeface(std::string_view family, bool bold = false,
                                                      bool italic = false);

// Returns the system face used for characters that a chosen face lacks
// (a sans-serif face covering Simplified Chinese), or nullptr.
std::shared_ptr<const Typeface> fallback_typeface();

// Returns a face made from the font file `bytes` (TrueType, OpenType, WOFF
// when FreeType supports it), or nullptr when FreeType cannot read them.
std::shared_ptr<const Typeface> typeface_from_data(std::span<const std::uint8_t> bytes);

}  // namespace ofd::raster

#endif  // OFD_RENDER_RASTER_INTERNAL_RASTER_FONTS_H_
