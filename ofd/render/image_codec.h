// Decoding of the image files that documents embed (PNG, JPEG, GIF, BMP,
// TIFF, WebP, JBIG2) into plain RGBA pixels, and PNG encoding. Decoding is bounded:
// a header that declares more than kMaxImageSide pixels on a side, or more
// than kMaxImageBytes of decoded pixels, is refused before anything is
// allocated.
#ifndef OFD_RENDER_IMAGE_CODEC_H_
#define OFD_RENDER_IMAGE_CODEC_H_

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ofd/base/result.h"
#include "ofd/render/cached_image.h"

namespace ofd {

inline constexpr std::uint32_t kMaxImageSide = 16384;
inline constexpr std::uint64_t kMaxImageBytes = 256ull * 1024 * 1024;

// Pixels in rows of width * 4 bytes: red, green, blue, alpha (not
// premultiplied), top row first.
struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;
};

enum class ImageKind { kUnknown, kPng, kJpeg, kGif, kBmp, kTiff, kWebP, kJbig2 };

// Returns the kind that the leading bytes of `bytes` announce.
ImageKind sniff_image_kind(std::span<const std::uint8_t> bytes);

// Returns the kind of an image resource: what its bytes announce, which wins
// over any name; for bytes without a signature, JBIG2 when the resource's
// format names it (an embedded JBIG2 stream has no header of its own);
// otherwise kUnknown.
ImageKind image_resource_kind(std::span<const std::uint8_t> bytes, ImageFormatCode named);

// Returns whether an image of `width` x `height` may be decoded.
bool image_size_allowed(std::uint64_t width, std::uint64_t height);

// Decodes `bytes`, guessing the format from their leading bytes. Fails with
// a Conversion error whose text is the reason (unknown format, a decoder's
// message, or a size over the limits).
[[nodiscard]] Result<RgbaImage> decode_image(std::span<const std::uint8_t> bytes);

// Decodes `bytes` as the given kind; failures as for decode_image.
[[nodiscard]] Result<RgbaImage> decode_image_as(ImageKind kind,
                                                std::span<const std::uint8_t> bytes);

// Returns whether `bytes` are a CMYK JPEG with an embedded ICC profile:
// decode_image converts its colours through the profile, which web views
// showing the bytes themselves do not. Reads the header only.
bool is_cmyk_jpeg_with_profile(std::span<const std::uint8_t> bytes);

// Returns the PNG encoding of `image`, written in one pass at a fast setting
// (see png_writer.h), or a Conversion error with the encoder's reason.
[[nodiscard]] Result<std::vector<std::uint8_t>> encode_png(const RgbaImage& image);

}  // namespace ofd

#endif  // OFD_RENDER_IMAGE_CODEC_H_
