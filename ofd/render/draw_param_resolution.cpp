/*
 * Works out what a chain of inherited drawing parameters sets and writes the result over the
 * parameters in force. The first lookup indexes every parameter of the resources by its number. A
 * request then follows the chain until it ends or meets a parameter resolved before, and merges
 * from the far end towards the asked one so that nearer values win. The merged results stay in the
 * resolver, so later requests that share part of a chain start from them.
 */
#include "ofd/render/draw_param_resolution.h"

#include <charconv>

#include "ofd/document/resource_tables.h"
#include "ofd/types/color_value.h"

namespace ofd {
namespace {

// The alpha and the colour space have to be set before to_color(), which makes the final colour
// from all three.
Color param_color(const ParamColor& color, const Res& res) {
  ColorValue value = ColorValue::create(color.value);
  value.alpha = color.alpha;
  if (auto space = find_color_space(res, color.color_space)) value = value.with_color_space(space->type);
  return value.to_color();
}

}  // namespace

std::optional<std::uint32_t> parse_draw_param_id(std::string_view text) {
  // std::from_chars takes no leading "+", so one is removed here. "+12" gives 12, while "++12"
  // still fails.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: "4294967296" sets ec because it overflows 32 bits, while "12a" parses
  // as 12 without an error but stops before the end of the text.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

DrawParamLink DrawParamResolver::find(std::uint32_t id) {
  if (!indexed_) {
    // The first parameter of an @ID in lookup order wins, as a search would
    // find it.
    find_in_resources(*document_, ResOrder::kPublicFirst, [&](const Res& res) {
      if (res.draw_params) {
        for (const DrawParam& p : res.draw_params->draw_params) index_.try_emplace(p.id, DrawParamLink{&p, &res});
      }
      return false;
    });
    indexed_ = true;
  }
  // An unknown number gives an empty link, whose null param callers can test.
  const auto it = index_.find(id);
  return it == index_.end() ? DrawParamLink{} : it->second;
}

const DrawParamResolver::Overlay* DrawParamResolver::overlay(std::uint32_t id) {
  if (auto known = overlays_.find(id); known != overlays_.end()) return &known->second;
  // The chain up to the first parameter already resolved (or its end).
  std::vector<DrawParamLink> chain;
  // Points into overlays_. Elements of an unordered_map keep their address when others are added,
  // so this pointer and the returned one stay good as the map grows.
  const Overlay* base = nullptr;
  walk_draw_param_chain(
      id, [&](std::uint32_t at) { return find(at); },
      [&](const DrawParamLink& link) {
        // The first link is the asked parameter, already known to have no overlay, so the search
        // for a kept one starts at the second.
        if (!chain.empty()) {
          if (auto known = overlays_.find(link.param->id); known != overlays_.end()) {
            base = &known->second;
            return true;
          }
        }
        chain.push_back(link);
        return false;
      });
  if (chain.empty()) return nullptr;
  // A chain that ended by coming back to a parameter it met gives the
  // parameters on it other overlays when their own walks start there: only
  // the asked one is kept then.
  bool looped = false;
  // With no kept base, a last parameter that still names a relative either names a missing one
  // (next is null and matches no link) or closes a loop. For 4 -> 6 -> 4 the chain is 4, 6 and
  // next is 4.
  if (base == nullptr && chain.back().param->relative) {
    const DrawParam* next = find(*chain.back().param->relative).param;
    for (const DrawParamLink& link : chain) looped = looped || link.param == next;
  }
  // The farthest parameter first, so that nearer ones win.
  Overlay made = base ? *base : Overlay{};
  Overlay* result = nullptr;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const DrawParam& p = *it->param;
    if (p.line_width) made.line_width = *p.line_width;
    // The colour space is looked up in the resource that holds this parameter, which may not be
    // the one that holds the asked parameter.
    if (p.stroke_color) made.stroke_color = param_color(*p.stroke_color, *it->res);
    if (p.fill_color) made.fill_color = param_color(*p.fill_color, *it->res);
    if (p.cap) made.cap = *p.cap;
    if (p.join) made.join = *p.join;
    if (p.miter_limit) made.miter_limit = *p.miter_limit;
    if (p.dash_pattern) made.dash_pattern = &*p.dash_pattern;
    if (p.dash_offset) made.dash_offset = *p.dash_offset;
    // At each step made holds all that this parameter and those beyond it set, which is its own
    // overlay. For 5 -> 3 -> 1 this keeps 1, then 3, then 5, and result ends on 5, the asked one;
    // a later 7 -> 3 starts from the overlay of 3.
    if (!looped || it + 1 == chain.rend()) result = &(overlays_[p.id] = made);
  }
  return result;
}

bool DrawParamResolver::apply(std::uint32_t id, DrawParams& params) {
  const Overlay* o = overlay(id);
  // Only a missing parameter gives false. One that exists but sets nothing gives true and leaves
  // params as they were.
  if (o == nullptr) return false;
  if (o->line_width) params.stroke_width = *o->line_width;
  if (o->stroke_color) params.stroke_color = *o->stroke_color;
  if (o->fill_color) params.fill_color = *o->fill_color;
  if (o->cap) params.line_cap = *o->cap;
  if (o->join) params.line_join = *o->join;
  if (o->miter_limit) params.miter_limit = *o->miter_limit;
  if (o->dash_pattern) params.dash_pattern = *o->dash_pattern;
  if (o->dash_offset) params.dash_offset = *o->dash_offset;
  return true;
}

bool apply_draw_param(const OfdDocument& document, std::uint32_t id, DrawParams& params) {
  DrawParamResolver resolver(document);
  return resolver.apply(id, params);
}

}  // namespace ofd
