/*
 * Searches and extends the tables of one resource part and resolves drawing parameters against
 * them. Lookups are linear scans in which the first match wins, and an absent table counts as one
 * without a match. Additions pick an @ID through next_id, create the table if needed and append.
 * Colours and line widths come from walking the @Relative chain until a visitor accepts a value.
 */
#include "ofd/document/resource_tables.h"

#include "ofd/document/draw_param_chain.h"

namespace ofd {
namespace {

constexpr double kDefaultLineWidth = 0.2;

template <class Pick>
std::optional<Color> resolve_color(const Res& res, std::uint32_t id, Pick pick) {
  // The nearest colour whose colour space the part lists; one that names no
  // listed colour space counts as absent.
  std::optional<Color> found;
  // The first callback finds the parameter for an @ID; the second inspects it and returns false to
  // move on to its parent or true to stop. `found` is set only just before stopping, so a walk
  // that runs out leaves it empty.
  walk_draw_param_chain(
      id, [&](std::uint32_t at) { return find_draw_param_link(res, at); },
      [&](const DrawParamLink& link) {
        const auto& color = pick(*link.param);
        if (!color) return false;
        auto space = find_color_space(res, color->color_space);
        if (!space) return false;
        found = ColorValue::create(color->value).with_color_space(space->type).to_color();
        return true;
      });
  return found;
}

template <class Items, class Find>
std::string next_id(const Items* items, Find find) {
  if (!items) return "1";
  // Starting at count + 1 means gaps below are not filled: with @IDs 2 and 3 it tries 3, finds it
  // used and returns 4. The loop ends because a finite table cannot use every number.
  for (std::size_t n = items->size() + 1;; ++n) {
    std::string text = std::to_string(n);
    if (!find(text)) return text;
  }
}

}  // namespace

// The pointer refers into the fonts vector, so a later add_font may invalidate it by reallocating.
const RFont* find_font(const Res& res, std::string_view id) {
  if (!res.fonts) return nullptr;
  for (const auto& f : res.fonts->fonts) {
    if (f.id == id) return &f;
  }
  return nullptr;
}

RFont* find_font(Res& res, std::string_view id) {
  // The static_cast selects the const overload; without it this function would call itself
  // forever. Casting const away is valid because `res` is not const here.
  return const_cast<RFont*>(find_font(static_cast<const Res&>(res), id));
}

const MultiMedia* find_multimedia(const Res& res, std::string_view id) {
  if (!res.multi_medias) return nullptr;
  for (const auto& m : res.multi_medias->multi_medias) {
    if (m.id == id) return &m;
  }
  return nullptr;
}

MultiMedia* find_multimedia(Res& res, std::string_view id) {
  return const_cast<MultiMedia*>(find_multimedia(static_cast<const Res&>(res), id));
}

std::optional<ColorSpace> find_color_space(const Res& res, std::string_view id) {
  if (!res.color_spaces) return std::nullopt;
  for (const auto& cs : res.color_spaces->color_spaces) {
    if (cs.id == id) return cs;
  }
  return std::nullopt;
}

std::optional<std::string> font_id_for(const Res& res, std::string_view family,
                                       std::string_view font_name) {
  if (!res.fonts) return std::nullopt;
  for (const auto& f : res.fonts->fonts) {
    if (f.family_name == family && f.font_name == font_name) return f.id;
  }
  // No stand-in: another font (often an embedded subset) would lack the
  // characters typed in the font asked for.
  return std::nullopt;
}

std::string next_font_id(const Res& res) {
  return next_id(res.fonts ? &res.fonts->fonts : nullptr,
                 [&](const std::string& id) { return find_font(res, id) != nullptr; });
}

std::string next_multimedia_id(const Res& res) {
  return next_id(res.multi_medias ? &res.multi_medias->multi_medias : nullptr,
                 [&](const std::string& id) { return find_multimedia(res, id) != nullptr; });
}

std::string add_font(Res& res, std::string family, std::string font_name, std::string font_file,
                     std::optional<std::vector<std::uint8_t>> data, std::optional<std::string> new_id) {
  // When a font matches, `font_file`, `data` and `new_id` are all ignored, and the existing entry
  // is not updated with them.
  if (auto existing = font_id_for(res, family, font_name)) return *existing;
  RFont font;
  // A given `new_id` is used unchecked. It should be unused in the table, because find_font
  // returns only the first entry with an @ID.
  font.id = new_id ? std::move(*new_id) : next_font_id(res);
  // The metrics need `family`, so they are made before the next statement moves it away.
  font.metrics = FontMetrics::create(family, 12.0);
  font.family_name = std::move(family);
  font.font_name = std::move(font_name);
  font.font_file = std::move(font_file);
  font.data = std::move(data);
  if (!res.fonts) res.fonts.emplace();
  res.fonts->fonts.push_back(std::move(font));
  return res.fonts->fonts.back().id;
}

std::string add_multimedia(Res& res, std::string format, std::string media_file,
                           std::vector<std::uint8_t> data, std::optional<std::string> new_id) {
  // There is no search for an equal entry: adding the same file twice gives two entries with
  // different @IDs, unless the caller passes the same `new_id`.
  MultiMedia media;
  media.id = new_id ? std::move(*new_id) : next_multimedia_id(res);
  media.type = "Image";
  media.format = std::move(format);
  media.media_file = std::move(media_file);
  media.data = std::move(data);
  if (!res.multi_medias) res.multi_medias.emplace();
  res.multi_medias->multi_medias.push_back(std::move(media));
  return res.multi_medias->multi_medias.back().id;
}

std::optional<Color> resolve_fill_color(const Res& res, std::uint32_t id) {
  // The explicit return type hands back a reference into the parameter; a plain lambda would copy
  // the optional at every link.
  return resolve_color(res, id, [](const DrawParam& p) -> const auto& { return p.fill_color; });
}

std::optional<Color> resolve_stroke_color(const Res& res, std::uint32_t id) {
  return resolve_color(res, id, [](const DrawParam& p) -> const auto& { return p.stroke_color; });
}

double resolve_line_width(const Res& res, std::uint32_t id) {
  // This value stands when the walk accepts nothing: an unknown @ID, a chain without a width, or a
  // loop.
  double width = kDefaultLineWidth;
  walk_draw_param_chain(
      id, [&](std::uint32_t at) { return find_draw_param_link(res, at); },
      [&](const DrawParamLink& link) {
        if (!link.param->line_width) return false;
        width = static_cast<double>(*link.param->line_width);
        return true;
      });
  return width;
}

}  // namespace ofd
