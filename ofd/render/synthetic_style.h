// How both backends draw a font style that the face they draw with lacks:
// a bold weight as the glyphs stroked in their fill colour around their
// outline, an italic as the glyphs slanted.
#ifndef OFD_RENDER_SYNTHETIC_STYLE_H_
#define OFD_RENDER_SYNTHETIC_STYLE_H_

#include "ofd/model/text_object.h"

namespace ofd {

// The slant of a synthetic italic: x moves right by this much per unit of
// height above the baseline (about 12 degrees).
inline constexpr double kSyntheticSlant = 0.21;

// The horizontal scale of `font`'s glyphs (@HScale): its h_scale when that
// is a finite positive number, else 1.
double horizontal_scale(const Font& font);

// Whether `font` asks for a bold face: a weight of 600 or more.
bool wants_bold(const Font& font);

// Whether `font` asks for an italic face.
bool wants_italic(const Font& font);

// The width of the stroke that makes a face of normal weight look as heavy
// as `font`'s weight at `size`: 0 below 600, 0.04 of the size at 700,
// growing with the weight up to 900.
double synthetic_bold_width(const Font& font, double size);

}  // namespace ofd

#endif  // OFD_RENDER_SYNTHETIC_STYLE_H_
