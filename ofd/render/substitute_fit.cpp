#include "ofd/render/substitute_fit.h"

#include <cmath>
#include <utility>

namespace ofd {
namespace {

// Whether `c` takes a whole cell in Chinese text: CJK characters, kana,
// hangul, full-width forms, and the punctuation and symbols that Chinese
// fonts draw a full em wide (dashes, quotes, ellipsis, arrows, shapes, ...).
bool takes_full_cell(char32_t c) {
  static constexpr std::pair<char32_t, char32_t> kRanges[] = {
      {0x00A7, 0x00A8}, {0x00B0, 0x00B1}, {0x00B7, 0x00B7}, {0x00D7, 0x00D7}, {0x00F7, 0x00F7},
      {0x2014, 0x2016}, {0x2018, 0x201D}, {0x2025, 0x2026}, {0x2030, 0x2030}, {0x2032, 0x2033},
      {0x203B, 0x203B}, {0x2100, 0x2BFF}, {0x2E80, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},
      {0xA000, 0xA4CF}, {0xAC00, 0xD7AF}, {0xF900, 0xFAFF}, {0xFE10, 0xFE1F}, {0xFE30, 0xFE6F},
      {0xFF01, 0xFF60}, {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFF}};
  for (const auto& [first, last] : kRanges) {
    if (c >= first && c <= last) return true;
  }
  return false;
}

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
    const bool wide = takes_full_cell(glyphs[i].ch);
    for (std::size_t j = i; j-- > 0;) {
      if (takes_full_cell(glyphs[j].ch) != wide) continue;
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
