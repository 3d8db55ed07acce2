/*
 * Turns a resource's format text into a code, and a code into a MIME type. Both fall back to PNG
 * instead of failing, so callers have no error to handle.
 */
#include "ofd/render/cached_image.h"

#include <string>

namespace ofd {

ImageFormatCode image_format_code(std::optional<std::string_view> format) {
  if (!format) return ImageFormatCode::kPng;
  std::string lower(*format);
  for (char& c : lower) {
    // Only A to Z change, whatever the locale: "JPG" becomes "jpg", and other bytes stay as they
    // are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (lower == "jpg" || lower == "jpeg") return ImageFormatCode::kJpeg;
  if (lower == "bmp") return ImageFormatCode::kBmp;
  if (lower == "tif" || lower == "tiff") return ImageFormatCode::kTiff;
  if (lower == "gif") return ImageFormatCode::kGif;
  if (lower == "webp") return ImageFormatCode::kWebP;
  if (lower == "jb2" || lower == "gbig2" || lower == "jbig2") return ImageFormatCode::kJbig2;
  // The match is on the whole text, so "" and ".jpg" with its dot also end here.
  return ImageFormatCode::kPng;
}

std::string_view image_mime_type(ImageFormatCode code) {
  switch (code) {
    case ImageFormatCode::kJpeg: return "image/jpeg";
    case ImageFormatCode::kBmp: return "image/bmp";
    case ImageFormatCode::kTiff: return "image/tiff";
    case ImageFormatCode::kGif: return "image/gif";
    case ImageFormatCode::kWebP: return "image/webp";
    case ImageFormatCode::kPng:
    case ImageFormatCode::kOther:
    case ImageFormatCode::kJbig2: break;
  }
  return "image/png";
}

}  // namespace ofd
