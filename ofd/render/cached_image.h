// CachedImage: an image resource prepared for drawing, shared between the
// renderer's image cache and the backends' draw calls; and the format codes
// derived from a media resource's @Format text.
#ifndef OFD_RENDER_CACHED_IMAGE_H_
#define OFD_RENDER_CACHED_IMAGE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ofd/render/image_forms.h"

namespace ofd {

// kJbig2 names the bi-level images of invoices ("JB2", "GBIG2", "JBIG2").
enum class ImageFormatCode : std::uint8_t { kPng, kJpeg, kBmp, kTiff, kGif, kWebP, kOther, kJbig2 };

struct CachedImage {
  std::vector<std::uint8_t> data;  // the encoded file as stored in the package
  std::string resource_id;
  std::uint32_t width = 1;
  std::uint32_t height = 1;
  ImageFormatCode format = ImageFormatCode::kPng;
  // Forms made from `data` on first use, shared by every copy of the image.
  std::shared_ptr<const ImageForms> forms = std::make_shared<ImageForms>();
};

// Returns the code of a @Format text, compared in lower case: png, jpg/jpeg,
// bmp, tif/tiff, gif, webp, jb2/gbig2/jbig2; anything else and an absent
// text give kPng.
ImageFormatCode image_format_code(std::optional<std::string_view> format);

// Returns the MIME type embedded for a code when the bytes go in unchanged
// ("image/png" for kPng and kOther).
std::string_view image_mime_type(ImageFormatCode code);

}  // namespace ofd

#endif  // OFD_RENDER_CACHED_IMAGE_H_
