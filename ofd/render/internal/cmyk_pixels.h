// CMYK pixels of a decoded JPEG turned into RGB for display: through the
// image's own ICC profile (Little CMS) when it has a usable one, otherwise
// by the plain complement formula.
#ifndef OFD_RENDER_INTERNAL_CMYK_PIXELS_H_
#define OFD_RENDER_INTERNAL_CMYK_PIXELS_H_

#include <cstdint>
#include <span>

namespace ofd::internal {

// Converts `pixels` (C, M, Y, K bytes per pixel; `inverted` when 255 means
// no ink, as Adobe writes them) in place into opaque R, G, B, A pixels.
// Through `icc_profile` into sRGB when it is a CMYK profile that Little CMS
// can read, by the complement formula otherwise (also for an empty profile).
// Returns whether the profile was used.
bool cmyk_to_rgba(std::span<std::uint8_t> pixels, std::uint32_t width, bool inverted,
                  std::span<const std::uint8_t> icc_profile);

// Makes the transform that converting pixels with `icc_profile` and
// `inverted` will use, ahead of them (it is kept for the profile); nothing
// when the profile cannot serve.
void prepare_cmyk_transform(std::span<const std::uint8_t> icc_profile, bool inverted);

}  // namespace ofd::internal

#endif  // OFD_RENDER_INTERNAL_CMYK_PIXELS_H_
