// SvgBackend: the render backend that writes every page as an SVG 1.1
// document in millimetre user units. Reached through make_svg_backend; the
// class is declared here only so that its operations can live in two files
// (pages and paths; text, images and rectangles; pattern tiles).
#ifndef OFD_RENDER_SVG_SVG_BACKEND_H_
#define OFD_RENDER_SVG_SVG_BACKEND_H_

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ofd/render/internal/font_outlines.h"
#include "ofd/render/render_backend.h"
#include "ofd/render/svg/svg_document.h"
#include "ofd/render/system_font.h"
#include "ofd/render/svg/svg_text.h"

namespace ofd {

// The SVG backend, made directly (create_backend gives it for Svg).
std::unique_ptr<RenderBackend> make_svg_backend(const RenderConfig& config);

}  // namespace ofd

namespace ofd::svg {

// "matrix(a b c d e f)", or the empty text for an identity matrix (so that
// the transform attribute is left out). Callers skip what a matrix that is
// not finite would place; this gives the empty text for one too.
std::string matrix_transform_text(const Matrix& m);

// Returns the data URI for an image's bytes: TIFF is converted to PNG, the
// other formats are embedded unchanged under their MIME type. Fails with
// "解码失败: ..." or "编码失败: ..." when a TIFF cannot be converted.
[[nodiscard]] std::expected<std::string, std::string> image_data_uri(std::span<const std::uint8_t> bytes,
                                                                     ImageFormatCode format);

class SvgBackend final : public RenderBackend {
 public:
  explicit SvgBackend(const RenderConfig& config) : config_(config) {}

  Status begin_render(const RenderConfig& config) override;
  Status end_render() override;
  Status begin_page(const Page& page, const RenderConfig& config) override;
  Status end_page() override;
  Status set_draw_params(const DrawParams& params) override;
  Status begin_path() override;
  Status move_to(double x, double y) override;
  Status line_to(double x, double y) override;
  Status cubic_to(double x1, double y1, double x2, double y2, double x, double y) override;
  Status quad_to(double x1, double y1, double x, double y) override;
  Status arc_to(double rx, double ry, double x_axis_rotation, int large_arc, int sweep, double x,
                double y) override;
  Status close_path() override;
  Status fill_path(FillRule rule) override;
  Status stroke_path() override;
  Status fill_and_stroke_path(FillRule rule) override;
  Status draw_text(double x, double y, std::string_view text, const Font& font,
                   const Matrix& transform) override;
  Status draw_image(double x, double y, double width, double height, const CachedImage& image,
                    const std::optional<Matrix>& transform) override;
  Status fill_rect(double x, double y, double width, double height, const Color& color,
                   const std::optional<Matrix>& transform) override;
  Status stroke_rect(double x, double y, double width, double height, const Color& color,
                     double line_width) override;
  Status push_translate(double x, double y, BlendMode blend) override;
  Status pop_translate() override;
  Result<std::vector<std::uint8_t>> output() override;
  bool is_raster() const override { return false; }
  RenderStats stats() const override { return stats_; }
  Status draw_glyphs(double origin_x, double origin_y, std::span<const Glyph> glyphs, const Font& font,
                     const Matrix& transform) override;
  Status push_clip(FillRule rule) override;
  Status pop_clip() override;
  Status add_glyph_outlines(double origin_x, double origin_y, std::span<const Glyph> glyphs, const Font& font,
                            const Matrix& transform) override;
  Status begin_tile(double width, double height, const Matrix& placement) override;
  Result<std::size_t> end_tile() override;

 private:
  // Writes the open path as a path element; only the paint operations call
  // this.
  void write_path();
  // Drops an open path that no paint operation claimed: the other
  // operations that end a path never write it.
  void discard_path();
  void append_segment(std::initializer_list<double> values, const std::string& text);
  // Appends `letter` and then each value followed by a space ("C 1 2 3 4 5 6 "),
  // written straight into the path data.
  void append_command(char letter, std::initializer_list<double> values);
  // The system face that draws `font` with the stored parameters' family
  // (the raster backend draws with the same), asked once per family and
  // style for the backend's life: past the process's remembered families a
  // lookup would match through fontconfig again at every run.
  SystemFont system_font(const Font& font);
  // The style of a text run's element: transform, weight, style, family
  // (the embedded font's, then the system face `system` and the fallback
  // face) and size. Declares the embedded font of the parameters on first
  // use.
  TextRunStyle run_style(const Font& font, const Matrix& transform, const SystemFont& system);
  // The outlines of the embedded font of the parameters, or null when it
  // has none that FreeType reads.
  const internal::FontOutlines* outline_font();
  // Draws a run whose mapped glyphs no character reaches as glyph shapes.
  void draw_outline_run(double origin_x, double origin_y, std::span<const Glyph> glyphs, const Font& font,
                        const Matrix& transform, const internal::FontOutlines& outlines);
  // Writes the gradient's element into the page and returns the paint that
  // refers to it ("url(#...)").
  std::string write_gradient(const Gradient& gradient);
  // Writes the definition of a drawable mesh's picture (once a page) and
  // returns its ID; none for a mesh that cannot be drawn.
  std::optional<std::string> write_mesh(const GouraudMesh& mesh);
  // Paints `mesh` (and its back colour) clipped to `shapes`, the markup of
  // what it fills (clip path children), or, with `stroke`, masked by them
  // (mask children, drawn white). `transform` (an SVG transform, or empty)
  // places the mesh's coordinates in those of the shapes.
  void paint_mesh(const GouraudMesh& mesh, const std::string& shapes, bool stroke,
                  const std::string& transform = {});
  // The paint of a tile handle ("url(#...)"); none for no handle or one not
  // given out on this page.
  std::optional<std::string> tile_paint(std::optional<std::size_t> handle) const;
  // Drops the markup of tiles left open (at the end of a page).
  void drop_open_tiles();

  // A tile being drawn: its markup is the page text from `offset` on.
  struct OpenTile {
    std::size_t offset = 0;
    double width = 0;
    double height = 0;
    Matrix placement;
  };

  RenderConfig config_;
  std::optional<DrawParams> draw_params_;
  RenderStats stats_;
  std::set<std::string> embedded_fonts_;
  std::map<std::string, SystemFont, std::less<>> system_fonts_;  // by family and style
  // By embedded family: the fonts whose glyphs were drawn as shapes.
  std::map<std::string, std::shared_ptr<const internal::FontOutlines>> outline_fonts_;
  // The definition ids of the glyph outlines drawn, by outline: hashed once.
  std::map<const internal::FontOutlines::Outline*, std::string> glyph_ids_;
  std::string output_text_;
  std::string path_data_;
  bool path_open_ = false;
  bool path_finite_ = true;  // every point of the open path is finite
  std::string clip_texts_;    // text elements added to the open path for a clip
  std::set<std::string> defined_ids_;  // the clip paths, gradients and patterns of the page
  std::vector<OpenTile> open_tiles_;
  std::vector<std::string> tile_paints_;  // by handle, for the page
  std::size_t tile_bytes_ = 0;            // of the tiles written on the page
  SvgDocument doc_;
};

}  // namespace ofd::svg

#endif  // OFD_RENDER_SVG_SVG_BACKEND_H_
