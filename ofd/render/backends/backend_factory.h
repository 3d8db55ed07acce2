// The backend factory: the one place that knows every backend, above the
// renderer and both implementations, so that the renderer's own code cannot
// reach the SVG writer or Cairo.
#ifndef OFD_RENDER_BACKENDS_BACKEND_FACTORY_H_
#define OFD_RENDER_BACKENDS_BACKEND_FACTORY_H_

#include <memory>

#include "ofd/base/result.h"
#include "ofd/render/render_backend.h"
#include "ofd/render/render_config.h"

namespace ofd {

// Returns a new backend of `type` for `config`. Skia and Bitmap print
// "使用Skia后端" and give the raster backend. Fails with UnsupportedBackend
// for Cairo, PDF, WebGPU and Custom.
[[nodiscard]] Result<std::unique_ptr<RenderBackend>> create_backend(BackendType type,
                                                                   const RenderConfig& config);

}  // namespace ofd

#endif  // OFD_RENDER_BACKENDS_BACKEND_FACTORY_H_
