// The picture put in place of an image file that a package names but does
// not hold, so that the renderer always has bytes to draw.
#ifndef OFD_DOCUMENT_PLACEHOLDER_IMAGE_H_
#define OFD_DOCUMENT_PLACEHOLDER_IMAGE_H_

#include <cstdint>
#include <vector>

namespace ofd {

// Returns a complete PNG file of one transparent black pixel (1 x 1, 8 bits,
// RGBA, no interlace: signature, IHDR, one IDAT, IEND).
const std::vector<std::uint8_t>& placeholder_png();

}  // namespace ofd

#endif  // OFD_DOCUMENT_PLACEHOLDER_IMAGE_H_
