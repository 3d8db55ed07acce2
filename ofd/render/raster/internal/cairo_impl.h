// The Cairo and FreeType objects behind the raster helpers' handles. Included
// only by the raster backend's .cpp files.
#ifndef OFD_RENDER_RASTER_INTERNAL_CAIRO_IMPL_H_
#define OFD_RENDER_RASTER_INTERNAL_CAIRO_IMPL_H_

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "ofd/render/raster/internal/raster_fonts.h"

namespace ofd::raster {

struct Typeface::Impl {
  FT_Face face = nullptr;              // owned by `cairo_face` (released with it)
  cairo_font_face_t* cairo_face = nullptr;
  ~Impl() {
    if (cairo_face) cairo_font_face_destroy(cairo_face);
  }
};

}  // namespace ofd::raster

#endif  // OFD_RENDER_RASTER_INTERNAL_CAIRO_IMPL_H_
