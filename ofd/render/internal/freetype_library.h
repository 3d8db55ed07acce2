// The process's one FreeType library, shared by every face the renderer
// makes (the raster backend's typefaces, the SVG backend's glyph outlines).
// FreeType asks that faces be made and released one at a time per library:
// both happen under freetype_mutex().
#ifndef OFD_RENDER_INTERNAL_FREETYPE_LIBRARY_H_
#define OFD_RENDER_INTERNAL_FREETYPE_LIBRARY_H_

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

namespace ofd::internal {

// The library, made on first use and never released (Cairo may keep faces
// alive in its caches after the backend that made them is gone); null when
// FreeType cannot start.
FT_Library freetype_library();

// The lock under which faces of freetype_library() are made and released.
std::mutex& freetype_mutex();

}  // namespace ofd::internal

#endif  // OFD_RENDER_INTERNAL_FREETYPE_LIBRARY_H_
