// Typefaces of the raster backend: the system faces of the renderer's one
// lookup (system_font.h), opened for Cairo, and faces made from font bytes
// embedded in a document.
#ifndef OFD_RENDER_RASTER_INTERNAL_RASTER_FONTS_H_
#define OFD_RENDER_RASTER_INTERNAL_RASTER_FONTS_H_

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "ofd/render/system_font.h"

namespace ofd::raster {

// One loaded face. Shared between the font cache and drawing calls.
class Typeface {
 public:
  struct Impl;
  // `system` is the system face it was opened from, null for an embedded one.
  explicit Typeface(std::unique_ptr<Impl> impl, std::shared_ptr<const SystemFace> system = nullptr);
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
  const SystemFace* system_face() const { return system_.get(); }

 private:
  std::unique_ptr<Impl> impl_;
  std::shared_ptr<const SystemFace> system_;
};

// Returns the typeface of the system face `face` (opened once for the
// process), or nullptr when there is none or FreeType cannot open it.
std::shared_ptr<const Typeface> system_typeface(const std::shared_ptr<const SystemFace>& face);

// system_typeface of find_system_font(family, bold, italic).
std::shared_ptr<const Typeface> match_system_typeface(std::string_view family, bool bold = false,
                                                      bool italic = false);

// system_typeface of fallback_system_face(): the face for characters that a
// chosen face lacks.
std::shared_ptr<const Typeface> fallback_typeface();

// system_typeface of fallback_face_for(c): the face that draws `c` where a
// chosen face lacks it; null when no installed face has it.
std::shared_ptr<const Typeface> fallback_typeface(char32_t c);

// Returns a face made from the font file `bytes` (TrueType, OpenType, WOFF
// when FreeType supports it), or nullptr when FreeType cannot read them.
std::shared_ptr<const Typeface> typeface_from_data(std::span<const std::uint8_t> bytes);

}  // namespace ofd::raster

#endif  // OFD_RENDER_RASTER_INTERNAL_RASTER_FONTS_H_
