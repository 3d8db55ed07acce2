/*
 * Tells an image's format from its leading bytes, hands the bytes to that format's decoder and
 * gets rows of RGBA back; it also encodes such rows as PNG. decode_image joins sniff_image_kind
 * and decode_image_as, while a caller that knows the resource's named format can run
 * image_resource_kind first and pass its answer on. The PNG and WebP decoders here read the
 * header, ask image_size_allowed, and only then size the pixel buffer.
 */
#include "ofd/render/image_codec.h"

#include <cstring>

#include <fmt/core.h>
#include <png.h>
#include <webp/decode.h>

#include "ofd/render/internal/image_decoders.h"
#include "ofd/render/png_writer.h"

namespace ofd {

namespace internal {

OfdError image_too_large(std::uint64_t width, std::uint64_t height) {
  return OfdError::conversion(fmt::format("image of {} x {} pixels exceeds the size limit", width, height));
}

Result<RgbaImage> decode_png(std::span<const std::uint8_t> bytes) {
  png_image image;
  // libpng's simplified API wants the struct zeroed and its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    return std::unexpected(OfdError::conversion(image.message));
  }
  // Leaving between begin and finish means freeing libpng's reader state by hand.
  if (!image_size_allowed(image.width, image.height)) {
    png_image_free(&image);
    return std::unexpected(image_too_large(image.width, image.height));
  }
  // PNG_IMAGE_SIZE works from the format, so this comes before the resize; it also makes libpng
  // expand grey, palette and RGB files to four bytes a pixel.
  image.format = PNG_FORMAT_RGBA;
  RgbaImage out{image.width, image.height, {}};
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    std::string reason = image.message;
    png_image_free(&image);
    return std::unexpected(OfdError::conversion(reason));
  }
  return out;
}

Result<RgbaImage> decode_webp(std::span<const std::uint8_t> bytes) {
  int w = 0;
  int h = 0;
  if (!WebPGetInfo(bytes.data(), bytes.size(), &w, &h)) {
    return std::unexpected(OfdError::conversion("invalid WebP header"));
  }
  // The signs are tested before the size check, whose casts would turn a negative side into a huge
  // one.
  if (w <= 0 || h <= 0 || !image_size_allowed(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h))) {
    return std::unexpected(image_too_large(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h)));
  }
  RgbaImage out{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), {}};
  out.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), out.pixels.data(), out.pixels.size(), w * 4)) {
    return std::unexpected(OfdError::conversion("WebP decoding failed"));
  }
  return out;
}

}  // namespace internal

ImageKind sniff_image_kind(std::span<const std::uint8_t> b) {
  auto starts = [&](std::string_view sig, std::size_t at = 0) {
    // The length test comes first, so input shorter than a signature, even empty, is no match and
    // nothing past its end is read.
    return b.size() >= at + sig.size() && std::memcmp(b.data() + at, sig.data(), sig.size()) == 0;
  };
  if (starts("\x89PNG\r\n\x1a\n")) return ImageKind::kPng;
  if (starts("\xFF\xD8\xFF")) return ImageKind::kJpeg;
  if (starts("GIF87a") || starts("GIF89a")) return ImageKind::kGif;
  if (starts("BM")) return ImageKind::kBmp;
  // The length is spelled out because these signatures hold a NUL: without it the second would end
  // after "MM" and match far more files.
  if (starts(std::string_view("II*\0", 4)) || starts(std::string_view("MM\0*", 4)) ||
      starts(std::string_view("II+\0", 4)) || starts(std::string_view("MM\0+", 4))) {
    return ImageKind::kTiff;
  }
  // Bytes 4 to 7 hold the RIFF size, which varies from file to file.
  if (starts("RIFF") && starts("WEBP", 8)) return ImageKind::kWebP;
  if (internal::has_jbig2_signature(b)) return ImageKind::kJbig2;
  return ImageKind::kUnknown;
}

ImageKind image_resource_kind(std::span<const std::uint8_t> bytes, ImageFormatCode named) {
  const ImageKind sniffed = sniff_image_kind(bytes);
  if (sniffed == ImageKind::kUnknown && named == ImageFormatCode::kJbig2) return ImageKind::kJbig2;
  return sniffed;
}

bool image_size_allowed(std::uint64_t width, std::uint64_t height) {
  // With both sides capped at 16384 first, the product is at most 1 GiB and cannot overflow; 16384
  // x 4096 comes to exactly 256 MiB and passes.
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height * 4 <= kMaxImageBytes;
}

Result<RgbaImage> decode_image_as(ImageKind kind, std::span<const std::uint8_t> bytes) {
  using namespace internal;
  switch (kind) {
    case ImageKind::kPng: return decode_png(bytes);
    case ImageKind::kJpeg: return decode_jpeg(bytes);
    case ImageKind::kGif: return decode_gif(bytes);
    case ImageKind::kBmp: return decode_bmp(bytes);
    case ImageKind::kTiff: return decode_tiff(bytes);
    case ImageKind::kWebP: return decode_webp(bytes);
    case ImageKind::kJbig2: return decode_jbig2(bytes);
    case ImageKind::kUnknown: break;
  }
  return std::unexpected(OfdError::conversion("unknown image format"));
}

Result<RgbaImage> decode_image(std::span<const std::uint8_t> bytes) {
  return decode_image_as(sniff_image_kind(bytes), bytes);
}

Result<std::vector<std::uint8_t>> encode_png(const RgbaImage& image) {
  // Rows are read below by width and height alone, so the buffer must hold exactly that many
  // pixels.
  if (image.width == 0 || image.height == 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    return std::unexpected(OfdError::conversion("no pixels to encode"));
  }
  // Converted images are photographs and scans, most of them opaque: those
  // go without their alpha, which decodes back to the same pixels.
  bool opaque = true;
  // Steps over the alpha bytes, at 3, 7, 11 and so on, and stops at the first that is not 255.
  for (std::size_t i = 3; i < image.pixels.size() && opaque; i += 4) opaque = image.pixels[i] == 255;
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  PngOptions options{.pixels = opaque ? PngPixels::kRgb : PngPixels::kRgba, .filter = PngFilter::kSub};
  if (!opaque) {
    return write_png(image.width, image.height, [&](std::uint32_t y, std::uint8_t* out) {
      std::memcpy(out, image.pixels.data() + y * stride, stride);
    }, options);
  }
  return write_png(image.width, image.height, [&](std::uint32_t y, std::uint8_t* out) {
    const std::uint8_t* in = image.pixels.data() + y * stride;
    for (std::uint32_t x = 0; x < image.width; ++x, in += 4, out += 3) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
    }
  }, options);
}

}  // namespace ofd
