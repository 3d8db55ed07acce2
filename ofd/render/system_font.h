// The system faces that draw a document's fonts when the document does not
// embed them, found through fontconfig. Both backends take their faces from
// here, so that the window's SVG and the raster image draw a text in the
// same face: a family the system has gets its own face, also when the
// document names it in PostScript form ("CourierNewPSMT", "Arial-BoldMT",
// postscript_font_name.h); one it lacks gets a stand-in: a Chinese serif
// face for Song, FangSong and Kai families, a Chinese sans face for Hei
// families (cjk_family_style.h), fontconfig's own choice where its
// configuration names one (a metric-compatible face for Courier New, Arial
// or Times New Roman), else a face of the kind the font resource states
// (fixed-width, serif), else the Chinese sans face. A character none of
// these has is drawn by the first face in fontconfig's order that has it.
#ifndef OFD_RENDER_SYSTEM_FONT_H_
#define OFD_RENDER_SYSTEM_FONT_H_

#include <memory>
#include <string>
#include <string_view>

namespace ofd {

// One installed face: a font file and the index of the face in it. Made once
// per face for the whole process; any thread may ask it.
class SystemFace {
 public:
  struct Impl;
  explicit SystemFace(std::unique_ptr<Impl> impl);
  ~SystemFace();
  SystemFace(const SystemFace&) = delete;
  SystemFace& operator=(const SystemFace&) = delete;

  const std::string& file() const;
  int index() const;
  // The family the face is installed under, by which CSS names it too.
  const std::string& family() const;
  // Whether the face has a glyph for `c`.
  bool has_glyph(char32_t c) const;
  // The advance of `c`'s glyph in em; 0 when the face has none for it.
  double advance(char32_t c) const;

 private:
  std::unique_ptr<Impl> impl_;
};

// The face chosen for a family, and whether it is a stand-in.
struct SystemFont {
  std::shared_ptr<const SystemFace> face;  // null when fontconfig finds no usable font file
  bool substitute = true;                  // the face is no face of the family asked for
};

// What a font resource states of its face besides its name (@FixedWidth,
// @Serif). They choose the stand-in only for a name the system knows
// nothing of.
struct FaceTraits {
  bool fixed_width = false;
  bool serif = false;
};

// Returns the face for `family` in the weight and slant asked for (a family
// without a bold or italic face may give its regular one; a PostScript name
// adds the style it names). Remembered for the process.
SystemFont find_system_font(std::string_view family, bool bold = false, bool italic = false,
                            FaceTraits traits = {});

// The face that draws the characters a chosen face lacks: the Chinese sans
// face (any sans face covering Simplified Chinese), or null.
const std::shared_ptr<const SystemFace>& fallback_system_face();

// The face that draws `c` where a chosen face has no glyph for it: the
// fallback face when it has one, else the first face in fontconfig's order
// for sans-serif text that has one (Thai, Tamil, ... when such faces are
// installed); null when no installed face has a glyph for `c`. Remembered
// for the process.
std::shared_ptr<const SystemFace> fallback_face_for(char32_t c);

// The face that draws `c` in a text of `font`: the font's own when it has a
// glyph for `c`, else fallback_face_for(c) when there is one, else the
// font's own (which draws what it draws for a missing glyph). `substitute`
// says whether that face is a stand-in.
struct DrawingFace {
  const SystemFace* face = nullptr;
  bool substitute = true;
};
DrawingFace face_drawing(char32_t c, const SystemFont& font);

}  // namespace ofd

#endif  // OFD_RENDER_SYSTEM_FONT_H_
