/*
 * Picks the MIME type of a font by comparing its first four bytes with known signatures.
 */
#include "ofd/render/font_format.h"

#include <cstring>

namespace ofd {

std::optional<std::string_view> embeddable_font_mime(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12) return std::nullopt;  // not even an sfnt header
  auto starts = [&](std::string_view sig) { return std::memcmp(bytes.data(), sig.data(), sig.size()) == 0; };
  // The length is given because the signature begins with a zero byte; without it the view would
  // be empty and match everything.
  if (starts(std::string_view("\0\1\0\0", 4)) || starts("true")) return "font/ttf";
  if (starts("OTTO")) return "font/otf";
  if (starts("wOFF")) return "font/woff";
  if (starts("wOF2")) return "font/woff2";
  return std::nullopt;
}

}  // namespace ofd
