#include "ofd/render/internal/cmyk_pixels.h"

#include <lcms2.h>

#include <bit>
#include <cstring>
#include <memory>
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

// The distinct values of `pixels` (4 bytes each) in a hash set sized for
// them, or nothing when there are more than `limit`.
class DistinctColours {
 public:
  explicit DistinctColours(std::size_t limit) : mask_(std::bit_ceil(limit * 2) - 1), slots_(mask_ + 1) {}

  // Returns the index of `key` among the distinct values, adding it when new;
  // -1 when the set is full.
  std::int64_t index_of(std::uint32_t key) {
    for (std::size_t i = hash(key) & mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.index_plus_one == 0) {
        if (keys_.size() * 2 > mask_) return -1;
        keys_.push_back(key);
        s = {key, static_cast<std::uint32_t>(keys_.size())};
        return static_cast<std::int64_t>(keys_.size() - 1);
      }
      if (s.key == key) return s.index_plus_one - 1;
    }
  }
  const std::vector<std::uint32_t>& keys() const { return keys_; }

 private:
  struct Slot {
    std::uint32_t key = 0;
    std::uint32_t index_plus_one = 0;  // 0: empty
  };
  static std::size_t hash(std::uint32_t key) { return (key * 0x9E3779B1u) >> 8; }
  std::size_t mask_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> keys_;
};

// At most this many distinct colours go through the memo; an image with more
// (noise, a synthetic gradient of every value) is transformed pixel by pixel.
constexpr std::size_t kMaxDistinct = std::size_t{1} << 20;

// Transforms every pixel through `transform`, once per distinct colour:
// photographs repeat their colours many times over, and the profile's
// four-dimensional lookup is what costs.
bool transform_distinct(void* transform, std::span<std::uint8_t> pixels) {
  const std::size_t count = pixels.size() / 4;
  DistinctColours distinct(std::min(count, kMaxDistinct));
  std::vector<std::uint32_t> index(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t key;
    std::memcpy(&key, pixels.data() + i * 4, 4);
    const std::int64_t at = distinct.index_of(key);
    if (at < 0) return false;
    index[i] = static_cast<std::uint32_t>(at);
  }
  std::vector<std::uint8_t> rgb(distinct.keys().size() * 3);
  cmsDoTransform(transform, distinct.keys().data(), rgb.data(), static_cast<cmsUInt32Number>(distinct.keys().size()));
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* c = rgb.data() + std::size_t{index[i]} * 3;
    std::uint8_t* px = pixels.data() + i * 4;
    px[0] = c[0], px[1] = c[1], px[2] = c[2], px[3] = 255;
  }
  return true;
}

void transform_rows(void* transform, std::span<std::uint8_t> pixels, std::uint32_t width) {
  const std::size_t row_bytes = std::size_t{width} * 4;
  std::vector<std::uint8_t> rgb(std::size_t{width} * 3);
  for (std::size_t row = 0; row + row_bytes <= pixels.size(); row += row_bytes) {
    std::uint8_t* px = pixels.data() + row;
    cmsDoTransform(transform, px, rgb.data(), width);
    for (std::uint32_t x = 0; x < width; ++x) {
      px[x * 4] = rgb[x * 3];
      px[x * 4 + 1] = rgb[x * 3 + 1];
      px[x * 4 + 2] = rgb[x * 3 + 2];
      px[x * 4 + 3] = 255;
    }
  }
}

}  // namespace

bool cmyk_to_rgba(std::span<std::uint8_t> pixels, std::uint32_t width, bool inverted,
                  std::span<const std::uint8_t> icc_profile) {
  if (Transform transform = profile_transform(icc_profile, inverted); transform && width > 0) {
    if (!transform_distinct(transform.get(), pixels)) transform_rows(transform.get(), pixels, width);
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
