#include "ofd/content_ops/text_ops.h"

#include <cmath>

#include "ofd/base/number_text.h"
#include "ofd/base/unicode_space.h"
#include "ofd/base/utf8_decode.h"

namespace ofd {
namespace {

// The glyph numbers of a mapping's Glyphs text (as listed: @GlyphCount only
// repeats their count); none when a token is no glyph number.
std::optional<std::vector<std::uint32_t>> glyph_numbers(const CGTransform& mapping) {
  std::vector<std::uint32_t> glyphs;
  for (std::string_view token : split_unicode_space(mapping.glyphs)) {
    auto n = parse_u32(token);
    if (!n) return std::nullopt;
    glyphs.push_back(*n);
  }
  return glyphs;
}

}  // namespace

bool is_control_character(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::u32string utf8_code_points(std::string_view s) {
  const std::vector<char32_t> chars = decode_utf8(s);
  return {chars.begin(), chars.end()};
}

std::vector<double> x_positions(const TextCode& code) {
  if (code.text.empty()) return {};
  double x = code.x.value_or(0.0);
  std::vector<double> out{x};
  if (code.delta_x) {
    for (double d : code.delta_x->values) {
      x += d;
      out.push_back(x);
    }
  }
  return out;
}

std::vector<PlacedGlyph> place_run_glyphs(std::u32string_view chars, const TextCode& code,
                                          std::span<const RunGlyphMapping> mappings) {
  std::vector<PlacedGlyph> glyphs;
  if (chars.empty()) return glyphs;
  glyphs.reserve(chars.size());
  const std::vector<double> xs = x_positions(code);
  const std::size_t dx_count = xs.size() - 1;
  const std::size_t dy_count = code.delta_y ? code.delta_y->values.size() : 0;
  double x = xs.front();
  double y = code.y.value_or(0.0);
  bool placed = true;
  std::size_t step = 0;
  auto place = [&](std::size_t first, std::size_t count, std::optional<std::uint32_t> glyph_id) {
    if (!glyphs.empty()) {
      const bool has_dx = step < dx_count;
      const bool has_dy = step < dy_count;
      if (has_dx) {
        x = xs[step + 1];
      } else if (!has_dy) {
        placed = false;
      }
      if (has_dy) y += code.delta_y->values[step];
      ++step;
    }
    PlacedGlyph g;
    if (placed && std::isfinite(x)) g.x = x;
    g.y = std::isfinite(y) ? y : 0.0;
    g.first = first;
    g.count = count;
    g.glyph_id = glyph_id;
    glyphs.push_back(g);
  };
  // Mapping positions count the characters that are drawn, as the steps
  // do: a line break that only lays out the XML counts for nothing.
  std::size_t drawn_total = 0;
  for (char32_t c : chars) drawn_total += is_control_character(c) ? 0 : 1;
  std::size_t next_mapping = 0;
  std::size_t drawn = 0;  // characters drawn before chars[i]
  std::size_t i = 0;
  while (i < chars.size()) {
    if (is_control_character(chars[i])) {
      ++i;
      continue;
    }
    // Mappings that start before this character are out of order or
    // overlap one used already.
    while (next_mapping < mappings.size() && mappings[next_mapping].code_position < drawn) ++next_mapping;
    if (next_mapping < mappings.size()) {
      const RunGlyphMapping& m = mappings[next_mapping];
      if (m.code_position == drawn && m.code_count > 0 && !m.glyphs.empty() && m.code_count <= drawn_total - drawn) {
        // The characters it stands for, with the control characters among them.
        std::size_t end = i;
        for (std::size_t taken = 0; taken < m.code_count; ++end) taken += is_control_character(chars[end]) ? 0 : 1;
        for (std::size_t k = 0; k < m.glyphs.size(); ++k) place(i, k == 0 ? end - i : 0, m.glyphs[k]);
        i = end;
        drawn += m.code_count;
        ++next_mapping;
        continue;
      }
    }
    place(i, 1, std::nullopt);
    ++i;
    ++drawn;
  }
  return glyphs;
}

std::vector<GlyphPosition> glyph_positions(const TextCode& code) {
  const std::u32string chars = utf8_code_points(code.text);
  const double x0 = code.x.value_or(0.0);
  std::vector<GlyphPosition> out;
  for (const PlacedGlyph& g : place_run_glyphs(chars, code)) out.push_back({g.x.value_or(x0), g.y, chars[g.first]});
  return out;
}

std::vector<std::vector<RunGlyphMapping>> run_glyph_mappings(const TextObject& text) {
  std::vector<std::vector<RunGlyphMapping>> runs(text.text_codes.size());
  if (!text.cg_transform) return runs;
  // Where each run's characters start among the characters of all runs.
  std::vector<std::size_t> starts;
  std::size_t total = 0;
  for (const TextCode& code : text.text_codes) {
    starts.push_back(total);
    for (char32_t c : decode_utf8(code.text)) total += is_control_character(c) ? 0 : 1;
  }
  std::size_t taken_to = 0;  // mappings must not overlap
  std::size_t run = 0;
  auto take = [&](const CGTransform& m) {
    const std::size_t begin = m.code_position;
    const std::size_t count = m.code_count;
    if (count == 0 || begin < taken_to || begin >= total || count > total - begin) return;
    while (run + 1 < starts.size() && starts[run + 1] <= begin) ++run;
    const std::size_t run_end = run + 1 < starts.size() ? starts[run + 1] : total;
    if (begin + count > run_end) return;
    auto glyphs = glyph_numbers(m);
    if (!glyphs || glyphs->empty()) return;
    runs[run].push_back({begin - starts[run], count, std::move(*glyphs)});
    taken_to = begin + count;
  };
  take(*text.cg_transform);
  for (const CGTransform& m : text.more_cg_transforms) take(m);
  return runs;
}

}  // namespace ofd
