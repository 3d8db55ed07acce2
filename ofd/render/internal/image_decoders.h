// The per-format decoders behind decode_image. Each checks the declared size
// against image_size_allowed before it allocates pixels.
#ifndef OFD_RENDER_INTERNAL_IMAGE_DECODERS_H_
#define OFD_RENDER_INTERNAL_IMAGE_DECODERS_H_

#include "ofd/render/image_codec.h"

namespace ofd::internal {

[[nodiscard]] Result<RgbaImage> decode_png(std::span<const std::uint8_t> bytes);
[[nodiscard]] Result<RgbaImage> decode_jpeg(std::span<const std::uint8_t> bytes);
[[nodiscard]] Result<RgbaImage> decode_gif(std::span<const std::uint8_t> bytes);
[[nodiscard]] Result<RgbaImage> decode_bmp(std::span<const std::uint8_t> bytes);
[[nodiscard]] Result<RgbaImage> decode_tiff(std::span<const std::uint8_t> bytes);
// decode_tiff always through libtiff's RGBA reader, which every kind of TIFF
// goes through but plain 8-bit RGB (read row by row); for tests.
[[nodiscard]] Result<RgbaImage> decode_tiff_through_rgba(std::span<const std::uint8_t> bytes);
[[nodiscard]] Result<RgbaImage> decode_webp(std::span<const std::uint8_t> bytes);
// A whole JBIG2 file, or an embedded stream when the file header is absent.
[[nodiscard]] Result<RgbaImage> decode_jbig2(std::span<const std::uint8_t> bytes);

// Whether `bytes` begin with the JBIG2 file header.
bool has_jbig2_signature(std::span<const std::uint8_t> bytes);

// The failure every decoder reports for a size over the limits.
OfdError image_too_large(std::uint64_t width, std::uint64_t height);

}  // namespace ofd::internal

#endif  // OFD_RENDER_INTERNAL_IMAGE_DECODERS_H_
