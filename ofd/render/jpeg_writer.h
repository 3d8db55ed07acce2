// Writing JPEG files: the stand-in for a JPEG whose colours a web view would
// show wrongly (CMYK through an embedded profile), converted once and kept.
#ifndef OFD_RENDER_JPEG_WRITER_H_
#define OFD_RENDER_JPEG_WRITER_H_

#include <cstdint>
#include <vector>

#include "ofd/base/result.h"
#include "ofd/render/image_codec.h"

namespace ofd {

// Returns the baseline JPEG (sRGB, JFIF) of the colours of `image` at
// `quality` (1 to 100), its alpha ignored; or a Conversion error with the
// encoder's reason.
[[nodiscard]] Result<std::vector<std::uint8_t>> encode_jpeg(const RgbaImage& image, int quality);

}  // namespace ofd

#endif  // OFD_RENDER_JPEG_WRITER_H_
