#include "ofd/render/draw_param_resolution.h"

#include <charconv>
#include <vector>

#include "ofd/document/resource_tables.h"
#include "ofd/model/color_value.h"

namespace ofd {
namespace {

// Parameters are looked up in this order; the one that holds a parameter
// also holds the colour spaces its colours name.
struct Found {
  const DrawParam* param = nullptr;
  const Res* res = nullptr;
  explicit operator bool() const { return param != nullptr; }
};

Found find_param(const OfdDocument& document, std::uint32_t id) {
  return find_in_resources(document, ResOrder::kPublicFirst, [&](const Res& res) -> Found {
    if (!res.draw_params) return {};
    for (const DrawParam& p : res.draw_params->draw_params) {
      if (p.id == id) return {&p, &res};
    }
    return {};
  });
}

Color param_color(const ParamColor& color, const Res& res) {
  ColorValue value = ColorValue::create(color.value);
  value.alpha = color.alpha;
  if (auto space = find_color_space(res, color.color_space)) value = value.with_color_space(space->type);
  return value.to_color();
}

void apply_one(const DrawParam& p, const Res& res, DrawParams& params) {
  if (p.line_width) params.stroke_width = *p.line_width;
  if (p.stroke_color) params.stroke_color = param_color(*p.stroke_color, res);
  if (p.fill_color) params.fill_color = param_color(*p.fill_color, res);
  if (p.cap) params.line_cap = *p.cap;
  if (p.join) params.line_join = *p.join;
  if (p.miter_limit) params.miter_limit = *p.miter_limit;
  if (p.dash_pattern) params.dash_pattern = *p.dash_pattern;
  if (p.dash_offset) params.dash_offset = *p.dash_offset;
}

}  // namespace

std::optional<std::uint32_t> parse_draw_param_id(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool apply_draw_param(const OfdDocument& document, std::uint32_t id, DrawParams& params) {
  std::vector<Found> chain;
  for (Found f = find_param(document, id); f.param != nullptr;) {
    for (const Found& seen : chain) {
      if (seen.param == f.param) f.param = nullptr;
    }
    if (f.param == nullptr) break;
    chain.push_back(f);
    if (!f.param->relative) break;
    f = find_param(document, *f.param->relative);
  }
  if (chain.empty()) return false;
  // The farthest ancestor first, so that nearer parameters win.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) apply_one(*it->param, *it->res, params);
  return true;
}

}  // namespace ofd
