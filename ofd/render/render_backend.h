// RenderBackend: the drawing interface the renderer talks to, one object per
// render run. The operations are in their fixed slot order. Callers use them
// as: begin_render once; per page begin_page, drawing, end_page; end_render
// once; then output. A path is set_draw_params, begin_path, segments, then
// one paint call (or none when the path is abandoned); push_translate and
// pop_translate come in pairs around one annotation (its blending with the
// page given to push_translate), push_clip (ending a
// path, which may hold text outlines, instead of a paint call) and pop_clip
// around what a clip limits, begin_tile and end_tile around the drawing of
// a tiling pattern's tile (before the path or text that paints with it).
#ifndef OFD_RENDER_RENDER_BACKEND_H_
#define OFD_RENDER_RENDER_BACKEND_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ofd/base/result.h"
#include "ofd/model/image_object.h"
#include "ofd/model/page.h"
#include "ofd/model/text_object.h"
#include "ofd/render/cached_image.h"
#include "ofd/render/draw_params.h"
#include "ofd/render/glyph.h"
#include "ofd/render/path_data.h"
#include "ofd/render/render_config.h"
#include "ofd/render/render_stats.h"
#include "ofd/types/color.h"
#include "ofd/types/matrix.h"

namespace ofd {

// Coordinates and sizes are millimetres of the page unless stated. The
// segment operations come from PathSink (slots 7 to 12) so that the path
// data parser can draw straight onto a backend.
class RenderBackend : public PathSink {
 public:
  ~RenderBackend() override = default;

  // Slot 1. Starts a run and zeroes the counters.
  [[nodiscard]] virtual Status begin_render(const RenderConfig& config) = 0;
  // Slot 2. Ends the run and prepares the output.
  [[nodiscard]] virtual Status end_render() = 0;
  // Slot 3. Starts a page sized by the page's PhysicalBox.
  [[nodiscard]] virtual Status begin_page(const Page& page, const RenderConfig& config) = 0;
  // Slot 4.
  [[nodiscard]] virtual Status end_page() = 0;
  // Slot 5. Stores a copy of the parameters for the following path or text.
  [[nodiscard]] virtual Status set_draw_params(const DrawParams& params) = 0;
  // Slot 6. Starts a new path, abandoning an unpainted one.
  [[nodiscard]] virtual Status begin_path() = 0;
  // Slots 7 to 12: move_to, line_to, cubic_to, quad_to, arc_to, close_path
  // (declared by PathSink).
  // Slot 13.
  [[nodiscard]] virtual Status fill_path(FillRule rule) = 0;
  // Slot 14.
  [[nodiscard]] virtual Status stroke_path() = 0;
  // Slot 15.
  [[nodiscard]] virtual Status fill_and_stroke_path(FillRule rule) = 0;
  // Slot 16. One text at (x, y); not used by the renderer.
  [[nodiscard]] virtual Status draw_text(double x, double y, std::string_view text, const Font& font,
                                         const Matrix& transform) = 0;
  // Slot 17. The whole image stretched over the box.
  [[nodiscard]] virtual Status draw_image(double x, double y, double width, double height,
                                          const CachedImage& image,
                                          const std::optional<Matrix>& transform) = 0;
  // Slot 18.
  [[nodiscard]] virtual Status fill_rect(double x, double y, double width, double height,
                                         const Color& color, const std::optional<Matrix>& transform) = 0;
  // Slot 19. Not used by the renderer.
  [[nodiscard]] virtual Status stroke_rect(double x, double y, double width, double height,
                                           const Color& color, double line_width) = 0;
  // Slot 20. Starts the group of one annotation, offset by (x, y). What is
  // drawn until the matching pop_translate is combined with what lies under
  // it by `blend` (kMultiply: colours multiplied, so that white leaves the
  // page as it is and dark text stays dark under a coloured mark).
  [[nodiscard]] virtual Status push_translate(double x, double y, BlendMode blend) = 0;
  // Slot 21.
  [[nodiscard]] virtual Status pop_translate() = 0;
  // Slot 22. The rendered bytes of the run.
  [[nodiscard]] virtual Result<std::vector<std::uint8_t>> output() = 0;
  // Slot 23.
  virtual bool is_raster() const = 0;
  // Slot 24.
  virtual RenderStats stats() const = 0;
  // Slot 25. One text run: glyph positions relative to the origin, all
  // under `transform`.
  [[nodiscard]] virtual Status draw_glyphs(double origin_x, double origin_y,
                                           std::span<const Glyph> glyphs, const Font& font,
                                           const Matrix& transform) = 0;
  // Slot 26. Limits what is drawn, until the matching pop_clip, to the
  // inside of the path built since begin_path (by `rule`), within any clip
  // already in force. The path is used up; an empty or non-finite one clips
  // everything away.
  [[nodiscard]] virtual Status push_clip(FillRule rule) = 0;
  // Slot 27. Ends the innermost push_clip.
  [[nodiscard]] virtual Status pop_clip() = 0;
  // Slot 28. Adds the outlines of one text run, placed as draw_glyphs would
  // draw it with the parameters set, to the path being built: a clip by
  // text is begin_path, its runs, then push_clip.
  [[nodiscard]] virtual Status add_glyph_outlines(double origin_x, double origin_y, std::span<const Glyph> glyphs,
                                                  const Font& font, const Matrix& transform) = 0;
  // Slot 29. Starts a tile of a tiling pattern: what is drawn until the
  // matching end_tile goes into a tile of width × height (tile units from
  // its top-left corner; nothing shows outside it) instead of the page.
  // `placement` maps the tile into the coordinates in force, those of the
  // paths and text runs that will paint with it; the tile repeats along its
  // own axes by its size. Tiles may nest. Fails, with nothing to end, when
  // the size is not finite and positive, the placement is singular or not
  // finite, or there is no page.
  [[nodiscard]] virtual Status begin_tile(double width, double height, const Matrix& placement) = 0;
  // Slot 30. Ends the innermost tile and returns its handle for
  // DrawParams::fill_tile and stroke_tile, good until the page ends. Fails
  // without an open tile, or when the tile could not be drawn.
  [[nodiscard]] virtual Result<std::size_t> end_tile() = 0;
};

}  // namespace ofd

#endif  // OFD_RENDER_RENDER_BACKEND_H_
