#include "ofd/render/internal/cmyk_pixels.h"

#include <lcms2.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ofd::internal {
namespace {

struct ProfileCloser {
  void operator()(void* p) const { cmsCloseProfile(p); }
};
struct TransformDeleter {
  void operator()(void* t) const { cmsDeleteTransform(t); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;
using Transform = std::unique_ptr<void, TransformDeleter>;

// The transform from the profile's CMYK (stored as the pixels store it) to
// sRGB under the profile's own rendering intent, or null when the profile
// cannot serve.
Transform profile_transform(std::span<const std::uint8_t> icc_profile, bool inverted) {
  if (icc_profile.empty()) return nullptr;
  Profile cmyk(cmsOpenProfileFromMem(icc_profile.data(), static_cast<cmsUInt32Number>(icc_profile.size())));
  if (!cmyk || cmsGetColorSpace(cmyk.get()) != cmsSigCmykData) return nullptr;
  Profile srgb(cmsCreate_sRGBProfile());
  if (!srgb) return nullptr;
  // The intent the profile's maker chose (Little CMS falls back to the
  // tables the profile has); perceptual when the header names none.
  cmsUInt32Number intent = cmsGetHeaderRenderingIntent(cmyk.get());
  if (intent > INTENT_ABSOLUTE_COLORIMETRIC) intent = INTENT_PERCEPTUAL;
  return Transform(cmsCreateTransform(cmyk.get(), inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, srgb.get(), TYPE_RGB_8,
                                      intent, cmsFLAGS_NOCACHE));
}

// The transform for a profile, made once for the last few profiles met:
// making one samples the profile on a grid of 17^4 colours (tens of
// milliseconds), and the images of a document, and each new render of a
// page, mostly bring the same profile again. Little CMS lets threads share a
// transform made without its one-pixel cache (cmsFLAGS_NOCACHE).
std::shared_ptr<void> shared_transform(std::span<const std::uint8_t> icc_profile, bool inverted) {
  struct Made {
    std::vector<std::uint8_t> profile;
    bool inverted;
    std::shared_ptr<void> transform;
  };
  constexpr std::size_t kKept = 4;
  static std::mutex mutex;
  static std::deque<Made> made;  // the most recently made first
  if (icc_profile.empty()) return nullptr;
  std::lock_guard lock(mutex);
  for (const Made& m : made) {
    if (m.inverted == inverted && std::ranges::equal(m.profile, icc_profile)) return m.transform;
  }
  std::shared_ptr<void> transform = profile_transform(icc_profile, inverted);
  made.push_front({{icc_profile.begin(), icc_profile.end()}, inverted, transform});
  if (made.size() > kKept) made.pop_back();
  return transform;
}

// Transforms the pixels in place, row by row, through a direct-mapped memo
// of the colours met so far: a photograph repeats its colours many times
// over, and the profile's four-dimensional lookup is what costs (a memo of
// every distinct colour costs about as much again in cache misses on a
// photograph of millions of pixels). The colours a row misses go through
// Little CMS in one call.
void transform_rows(void* transform, std::span<std::uint8_t> pixels, std::uint32_t width) {
  constexpr unsigned kMemoBits = 16;  // 512 KiB: stays in the processor's cache
  struct Entry {
    std::uint32_t cmyk = 0;
    std::uint32_t rgba = 0;  // 0: empty (every converted pixel is opaque)
  };
  std::vector<Entry> memo(std::size_t{1} << kMemoBits);
  auto slot = [&](std::uint32_t cmyk) -> Entry& { return memo[(cmyk * 0x9E3779B1u) >> (32 - kMemoBits)]; };
  std::vector<std::uint32_t> missed(width);
  std::vector<std::uint32_t> missed_at(width);
  std::vector<std::uint8_t> rgb(std::size_t{width} * 3);
  const std::size_t row_bytes = std::size_t{width} * 4;
  for (std::size_t row = 0; row + row_bytes <= pixels.size(); row += row_bytes) {
    std::uint8_t* px = pixels.data() + row;
    std::uint32_t misses = 0;
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint32_t cmyk;
      std::memcpy(&cmyk, px + std::size_t{x} * 4, 4);
      const Entry& e = slot(cmyk);
      if (e.rgba != 0 && e.cmyk == cmyk) {
        std::memcpy(px + std::size_t{x} * 4, &e.rgba, 4);
      } else {
        missed[misses] = cmyk;
        missed_at[misses++] = x;
      }
    }
    if (misses == 0) continue;
    cmsDoTransform(transform, missed.data(), rgb.data(), misses);
    for (std::uint32_t j = 0; j < misses; ++j) {
      const std::uint8_t rgba_bytes[4] = {rgb[j * 3], rgb[j * 3 + 1], rgb[j * 3 + 2], 255};
      std::uint32_t rgba;
      std::memcpy(&rgba, rgba_bytes, 4);
      slot(missed[j]) = {missed[j], rgba};
      std::memcpy(px + std::size_t{missed_at[j]} * 4, &rgba, 4);
    }
  }
}

// A large image is converted in two halves at once, each with a memo of
// its own: every pixel still gets exactly the colour of its own value.
void transform_memoized(void* transform, std::span<std::uint8_t> pixels, std::uint32_t width) {
  constexpr std::size_t kSplitFrom = std::size_t{1} << 20;  // pixels; below, a thread costs more than it saves
  const std::size_t row_bytes = std::size_t{width} * 4;
  const std::size_t rows = pixels.size() / row_bytes;
  if (rows < 2 || pixels.size() / 4 < kSplitFrom) {
    transform_rows(transform, pixels, width);
    return;
  }
  const std::size_t first_half = rows / 2 * row_bytes;
  std::jthread other([&] { transform_rows(transform, pixels.subspan(first_half), width); });
  transform_rows(transform, pixels.first(first_half), width);
}

}  // namespace

void prepare_cmyk_transform(std::span<const std::uint8_t> icc_profile, bool inverted) {
  shared_transform(icc_profile, inverted);
}

bool cmyk_to_rgba(std::span<std::uint8_t> pixels, std::uint32_t width, bool inverted,
                  std::span<const std::uint8_t> icc_profile) {
  if (std::shared_ptr<void> transform = shared_transform(icc_profile, inverted); transform && width > 0) {
    transform_memoized(transform.get(), pixels, width);
    return true;
  }
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    unsigned c = pixels[i], m = pixels[i + 1], y = pixels[i + 2], k = pixels[i + 3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    pixels[i] = static_cast<std::uint8_t>(c * k / 255);
    pixels[i + 1] = static_cast<std::uint8_t>(m * k / 255);
    pixels[i + 2] = static_cast<std::uint8_t>(y * k / 255);
    pixels[i + 3] = 255;
  }
  return false;
}

}  // namespace ofd::internal
