#include "ofd/render/substitute_fit.h"

#include <cmath>

#include "ofd/render/font_width.h"

namespace ofd {
namespace {

// The step from glyph i to glyph i + 1, when both have positions.
std::optional<double> step_after(std::span<const Glyph> glyphs, std::size_t i) {
  if (i + 1 >= glyphs.size() || !glyphs[i].x || !glyphs[i + 1].x) return std::nullopt;
  return *glyphs[i + 1].x - *glyphs[i].x;
}

// A glyph at most this much wider than its room is left alone: its side
// bearings keep its ink off its neighbours' (real pages set CJK text on
// steps a little below its size, where a squeeze would change nothing one
// sees but cost every glyph a scaled drawing).
constexpr double kFitTolerance = 1 / 1.03;

}  // namespace

std::optional<double> glyph_room(std::span<const Glyph> glyphs, std::size_t i) {
  if (i >= glyphs.size() || !glyphs[i].x) return std::nullopt;
  std::optional<double> room;
  if (i + 1 < glyphs.size()) {
    room = step_after(glyphs, i);
  } else {
    const bool wide = is_wide_character(glyphs[i].ch);
    for (std::size_t j = i; j-- > 0;) {
      if (is_wide_character(glyphs[j].ch) != wide) continue;
      room = step_after(glyphs, j);
      break;
    }
  }
  if (!room || !std::isfinite(*room) || *room <= 0) return std::nullopt;
  return room;
}

std::vector<double> substitute_fit_scales(std::span<const Glyph> glyphs, const SystemFont& font, double size,
                                          double h_scale) {
  std::vector<double> scales;
  if (!font.face || !std::isfinite(size) || size <= 0 || !std::isfinite(h_scale) || h_scale <= 0) return scales;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& g = glyphs[i];
    if (g.ch == 0 || g.glyph_id) continue;
    const std::optional<double> room = glyph_room(glyphs, i);
    if (!room) continue;
    const DrawingFace drawing = face_drawing(g.ch, font);
    if (!drawing.substitute || drawing.face == nullptr) continue;
    const double natural = drawing.face->advance(g.ch) * size * h_scale;
    if (!(natural > 0)) continue;
    const double scale = *room / natural;
    if (scale >= kFitTolerance) continue;
    if (scales.empty()) scales.assign(glyphs.size(), 1.0);
    scales[i] = scale;
  }
  return scales;
}

}  // namespace ofd
