// The raster backend, made directly (create_backend gives it for Skia and
// Bitmap): pages drawn through Cairo, the last one written as PNG.
#ifndef OFD_RENDER_RASTER_SKIA_BACKEND_H_
#define OFD_RENDER_RASTER_SKIA_BACKEND_H_

#include <memory>

#include "ofd/render/render_backend.h"
#include "ofd/render/render_config.h"

namespace ofd {

std::unique_ptr<RenderBackend> make_skia_backend(const RenderConfig& config);

}  // namespace ofd

#endif  // OFD_RENDER_RASTER_SKIA_BACKEND_H_
