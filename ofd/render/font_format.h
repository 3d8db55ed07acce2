// What kind of font program a document's font file holds, judged by its
// bytes rather than by its file name: only a font in a container that web
// views and the raster backend load is embedded, under its own MIME type.
#ifndef OFD_RENDER_FONT_FORMAT_H_
#define OFD_RENDER_FONT_FORMAT_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ofd {

// Returns the MIME type of a font file by its leading bytes: "font/ttf" for
// TrueType outlines (version 1.0 or "true"), "font/otf" for OpenType with
// CFF outlines ("OTTO"), "font/woff" and "font/woff2". Any other bytes (a
// bare CFF program, a Type 1 font, a collection, garbage) give none: such a
// font is not embedded and its text is drawn with a system font.
std::optional<std::string_view> embeddable_font_mime(std::span<const std::uint8_t> bytes);

}  // namespace ofd

#endif  // OFD_RENDER_FONT_FORMAT_H_
