// A small raster canvas with Skia's drawing model on top of Cairo: one
// paint (colour with alpha, fill or stroke, stroke settings, dash effect), a
// path built independently of any surface, and a surface with a matrix stack.
// It keeps Skia's semantics where Cairo differs: quadratic curves, hairlines
// for width 0, dash validation, segments before any move, and items with
// non-finite coordinates or singular matrices skipped instead of breaking
// the whole surface.
#ifndef OFD_RENDER_RASTER_INTERNAL_RASTER_CANVAS_H_
#define OFD_RENDER_RASTER_INTERNAL_RASTER_CANVAS_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ofd/base/result.h"
#include "ofd/model/image_object.h"
#include "ofd/render/gouraud_mesh.h"
#include "ofd/render/gradient.h"
#include "ofd/render/image_codec.h"
#include "ofd/render/raster/internal/raster_fonts.h"

namespace ofd::raster {

enum class PaintStyle { kFill, kStroke };
enum class StrokeCap { kButt, kRound, kSquare };
enum class StrokeJoin { kMiter, kRound, kBevel };

struct Dash {
  std::vector<double> intervals;
  double phase = 0.0;
};

// Returns a dash when Skia would accept it: an even count of at least two
// finite, non-negative intervals with a positive finite sum, and a finite
// phase. Returns nothing otherwise.
std::optional<Dash> make_dash(std::span<const double> intervals, double phase);

struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

class Image;

// Which glyph of a face: the one its character map gives `ch`, or with
// `index` the glyph of that number.
struct GlyphRef {
  char32_t ch = 0;
  std::optional<std::uint32_t> index;
};

// The shape a glyph is drawn in: scaled horizontally about its origin, and
// slanted (x moves right by `slant` per unit of height above the baseline).
struct GlyphShape {
  double h_scale = 1.0;
  double slant = 0.0;
};

struct Paint {
  std::uint32_t argb = 0xFF000000;  // opaque black, as a fresh Skia paint
  PaintStyle style = PaintStyle::kFill;
  double stroke_width = 0.0;  // 0 is a hairline of one device pixel
  StrokeCap cap = StrokeCap::kButt;
  StrokeJoin join = StrokeJoin::kMiter;
  double miter_limit = 4.0;
  std::optional<Dash> dash;
  bool antialias = true;
  // Paints with this in place of argb when set.
  std::optional<Gradient> gradient;
  // Paints with this mesh (and its back colour) in place of argb and
  // gradient when set.
  std::shared_ptr<const GouraudMesh> mesh;
  // Paints with this image repeated in place of argb and gradient when set:
  // `tile_to_user` maps its pixels into the coordinates in force when the
  // paint is used.
  std::shared_ptr<const Image> tile;
  Affine tile_to_user;

  std::uint8_t alpha() const { return static_cast<std::uint8_t>(argb >> 24); }
  void set_alpha(std::uint8_t a) { argb = (argb & 0x00FFFFFFu) | (std::uint32_t{a} << 24); }
};

class Path {
 public:
  enum class Verb { kMove, kLine, kCubic, kClose };
  struct Segment {
    Verb verb;
    double pts[6];
  };

  void reset() { segments_.clear(), has_current_ = false; }
  void move_to(double x, double y);
  void line_to(double x, double y);
  void cubic_to(double x1, double y1, double x2, double y2, double x, double y);
  // Elevated to a cubic with the same curve.
  void quad_to(double x1, double y1, double x, double y);
  void close();

  bool even_odd = false;
  const std::vector<Segment>& segments() const { return segments_; }
  // Returns whether every coordinate is finite.
  bool is_finite() const;

 private:
  // A segment without a current point starts at the last move (or 0, 0).
  void inject_move();

  std::vector<Segment> segments_;
  bool has_current_ = false;
  double cur_x_ = 0, cur_y_ = 0;
  double start_x_ = 0, start_y_ = 0;
};

// A decoded image ready to paint.
class Image {
 public:
  struct Impl;
  explicit Image(std::unique_ptr<Impl> impl);
  ~Image();
  static std::shared_ptr<const Image> from_rgba(const RgbaImage& rgba);
  int width() const;
  int height() const;
  Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

class Canvas {
 public:
  // Returns a transparent canvas of width x height pixels, or nullptr when
  // either side is below 1 or the surface cannot be made.
  static std::unique_ptr<Canvas> create(int width, int height);
  ~Canvas();

  int width() const;
  int height() const;

  void save();
  void restore();
  void translate(double x, double y);
  void scale(double s);
  // Concatenates `m`; returns false (and changes nothing) when `m` is
  // singular or not finite.
  bool concat(const Affine& m);

  // Starts a layer: what is drawn until the matching end_layer goes onto a
  // transparent layer of its own, under the matrix and clip in force. Saves
  // the state as save() does; end_layer restores it.
  void begin_layer();
  // Composites the innermost layer onto what lies under it by `blend`.
  void end_layer(BlendMode blend);

  void draw_path(const Path& path, const Paint& paint);
  // Limits later drawing to the inside of `path` (by its fill rule) within
  // the clip in force, until the restore() that matches an earlier save().
  // A path that is not finite clips everything away.
  void clip(const Path& path);
  void draw_rect(double x, double y, double w, double h, const Paint& paint);
  void draw_image(const Image& image, double x, double y, double w, double h, const Paint& paint);
  // Draws `c` with its baseline origin at (x, y) and returns its advance in
  // user units (0 when nothing was drawn).
  double draw_char(char32_t c, double x, double y, const Typeface& face, double size,
                   const Paint& paint);
  // draw_char for any glyph of the face, in any shape. A glyph number the
  // face does not have draws nothing.
  double draw_glyph(const GlyphRef& glyph, double x, double y, const Typeface& face, double size,
                    const GlyphShape& shape, const Paint& paint);

  // Appends the outline of `c` to `path` as draw_char would draw it under
  // the further transform `m`, in the coordinates in force; returns the
  // advance as draw_char does (0 when nothing was added).
  double append_char_outline(Path& path, char32_t c, double x, double y, const Typeface& face, double size,
                             const Affine& m);
  // append_char_outline for any glyph of the face, in any shape.
  double append_glyph_outline(Path& path, const GlyphRef& glyph, double x, double y, const Typeface& face,
                              double size, const GlyphShape& shape, const Affine& m);

  // The matrix in force, from the coordinates in force to pixels.
  Affine matrix() const;
  // The canvas's pixels as an image, sharing them with the canvas (draw no
  // more on it afterwards); null when the surface is in an error state.
  std::shared_ptr<const Image> to_image() const;

  // The surface's own error, or success. Checked at the end of each page.
  [[nodiscard]] Status status() const;
  // The page as PNG bytes, or a RenderError.
  [[nodiscard]] Result<std::vector<std::uint8_t>> encode_png() const;
  // The pixel at (x, y) as unpremultiplied ARGB (for tests).
  std::uint32_t pixel(int x, int y) const;

 private:
  struct Impl;
  explicit Canvas(std::unique_ptr<Impl> impl);
  // Makes `path` Cairo's current path, with its fill rule.
  void set_current_path(const Path& path);
  std::unique_ptr<Impl> impl_;
};

}  // namespace ofd::raster

#endif  // OFD_RENDER_RASTER_INTERNAL_RASTER_CANVAS_H_
