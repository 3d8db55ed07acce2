// The PNG of a page drawn into a 32-bit premultiplied ARGB surface (Cairo's
// image layout, one native-endian word a pixel). The smallest layout that
// keeps every pixel is chosen: grey when the page is opaque and holds shades
// of grey only (black text on white), RGB when it is opaque, RGBA with the
// premultiplication undone otherwise.
#ifndef OFD_RENDER_RASTER_INTERNAL_SURFACE_PNG_H_
#define OFD_RENDER_RASTER_INTERNAL_SURFACE_PNG_H_

#include <cstdint>
#include <vector>

#include "ofd/base/result.h"

namespace ofd::raster {

// Returns the PNG of the width x height pixels at `data`, rows `stride`
// bytes apart, or a Conversion error when there are none.
[[nodiscard]] Result<std::vector<std::uint8_t>> argb_surface_png(const unsigned char* data, int width, int height,
                                                                 int stride);

}  // namespace ofd::raster

#endif  // OFD_RENDER_RASTER_INTERNAL_SURFACE_PNG_H_
