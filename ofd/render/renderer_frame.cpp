// What the Renderer does around every graphic object: its own drawing
// parameter, its alpha and its clips; and the composite objects that place
// a graphic unit of the resources.
#include <fmt/core.h>

#include <cstdio>
#include <string>

#include "ofd/model/path_object.h"
#include "ofd/model/text_object.h"
#include "ofd/render/draw_param_resolution.h"
#include "ofd/render/path_data.h"
#include "ofd/render/render_util.h"
#include "ofd/render/run_glyphs.h"
#include "ofd/render/renderer.h"

namespace ofd {
namespace {

// Units a page may place in all, nested ones included: enough for any real
// page (299 on the largest sample), few enough that units placing each other
// many times over cannot stall a render.
constexpr std::size_t kMaxUnitPlacements = 100000;
// Bytes of path data and text that repeated placements (units, template
// pages and pattern cells placed again) may draw on one page. A page's own
// content is drawn whole: the bound on a page part already bounds it, but
// nothing bounds how often a small resource places the same content.
constexpr std::size_t kMaxRepeatedWork = std::size_t{16} << 20;

Matrix translation(double x, double y) { return Matrix::create(1, 0, 0, 1, x, y); }

// @Alpha (0 to 255) as a unit value; NaN gives 0.
double unit_alpha(double alpha) { return unit_opacity(alpha / 255.0); }

// The graphic unit of a @ResourceID: document resources first, then the
// public ones, then any further resource parts.
const CompositeGraphicUnit* find_unit(const OfdDocument& document, const std::string& id) {
  return find_in_resources(document, ResOrder::kDocumentFirst, [&](const Res& res) -> const CompositeGraphicUnit* {
    if (!res.composite_graphic_units) return nullptr;
    for (const CompositeGraphicUnit& unit : res.composite_graphic_units->units) {
      if (unit.id == id) return &unit;
    }
    return nullptr;
  });
}

// Where a clip area's points land: through the shape's own CTM, its box
// origin and the area's CTM into the object's space, then through the
// object's box origin and the renderer's CTM onto the page. The object's
// own CTM applies in between only when its Clips say TransFlag="true"
// (`object_ctm`); without the flag the areas of real files are written in
// the space after it, and an image's unit-square CTM would shrink them.
template <class Shape>
std::optional<Matrix> area_placement(const Shape& shape, const ClipShape& area, const Matrix* object_ctm,
                                     const Boundary& object_box, const Matrix& ctm) {
  auto shape_box = shape.box();
  if (!shape_box) return std::nullopt;
  Matrix m = shape.ctm ? *shape.ctm : Matrix{};
  m = m.multiply(translation(shape_box->x, shape_box->y));
  if (area.ctm) m = m.multiply(*area.ctm);
  if (object_ctm) m = m.multiply(*object_ctm);
  m = m.multiply(translation(object_box.x, object_box.y)).multiply(ctm);
  if (!is_finite(m)) return std::nullopt;
  return m;
}

}  // namespace

int Renderer::push_clips(const Clips& clips, const Boundary& box, const Matrix* object_ctm,
                         const OfdDocument& document) {
  const Matrix* own_ctm = clips.trans_flag.value_or(false) ? object_ctm : nullptr;
  int pushed = 0;
  for (const ClipRegion& region : clips.clips) {
    std::vector<std::pair<const PathObject*, Matrix>> paths;
    struct PlacedText {
      const TextObject* text;
      Matrix m;
      DrawParams params;
    };
    std::vector<PlacedText> texts;
    for (const ClipShape& area : region.areas) {
      if (area.path) {
        if (auto m = area_placement(*area.path, area, own_ctm, box, state_.ctm)) paths.emplace_back(&*area.path, *m);
      } else if (area.text) {
        auto m = area_placement(*area.text, area, own_ctm, box, state_.ctm);
        auto params = text_params(*area.text, document);
        if (m && params) texts.push_back({&*area.text, *m, std::move(*params)});
      }
    }
    if (paths.empty() && texts.empty()) {
      std::fputs("clip without an area that can be placed is not applied\n", stderr);
      continue;
    }
    if (!backend_->begin_path()) continue;
    for (const auto& [path, m] : paths) {
      // An outline that does not read adds what it read so far.
      (void)parse_path_data(path->abbreviated_data, PathTransform{m.a, m.b, m.c, m.d, m.e, m.f}, *backend_);
    }
    // A text area clips by its glyphs, placed as the text would be drawn.
    for (const PlacedText& t : texts) {
      if (!backend_->set_draw_params(t.params)) continue;
      for (const TextCode& code : t.text->text_codes) {
        (void)backend_->add_glyph_outlines(0, 0, run_glyphs(code), t.text->font, t.m);
      }
    }
    // The union of several areas is their outlines filled together.
    const FillRule rule = paths.size() == 1 && texts.empty()
                              ? paths.front().first->fill_rule.value_or(FillRule::kNonZero)
                              : FillRule::kNonZero;
    if (backend_->push_clip(rule)) ++pushed;
  }
  return pushed;
}

Status Renderer::draw_in_frame(const FrameParts& frame, const OfdDocument& document,
                               const std::function<Status()>& draw) {
  const DrawParams outer_params = state_.draw_params;
  const double outer_alpha = state_.alpha;
  // The object's own parameter applies over the ones in force (its layer's),
  // and under the object's own attributes, which the drawing step applies.
  if (frame.draw_param && frame.draw_param->has_value()) {
    const auto id = parse_draw_param_id(**frame.draw_param);
    if (!id || !apply_draw_param(document, *id, state_.draw_params)) {
      std::fputs(fmt::format("DrawParam \"{}\" names no drawing parameter; the one in force stays\n",
                             **frame.draw_param)
                     .c_str(),
                 stderr);
    }
  }
  if (frame.alpha && frame.alpha->has_value()) state_.alpha *= unit_alpha(**frame.alpha);
  int clips = 0;
  if (frame.clips && frame.clips->has_value() && frame.boundary) {
    if (auto box = Boundary::parse(*frame.boundary); box && all_finite({box->x, box->y})) {
      const Matrix* object_ctm = frame.ctm && frame.ctm->has_value() ? &**frame.ctm : nullptr;
      clips = push_clips(**frame.clips, *box, object_ctm, document);
    }
  }
  Status status = draw();
  for (int i = 0; i < clips; ++i) (void)backend_->pop_clip();
  state_.draw_params = outer_params;
  state_.alpha = outer_alpha;
  return status;
}

bool Renderer::take_page_work(std::size_t cost) {
  if (repeating_ == 0) return true;
  if (repeated_work_ + cost <= kMaxRepeatedWork) {
    repeated_work_ += cost;
    return true;
  }
  note_page_cut(fmt::format("more than {} bytes of paths and text placed again on one page", kMaxRepeatedWork));
  return false;
}

void Renderer::note_page_cut(const std::string& why) {
  if (page_cut_) return;
  page_cut_ = true;
  std::fputs(fmt::format("page {}: {}: the rest is not drawn\n", page_index_ + 1, why).c_str(), stderr);
  cut_pages_.push_back(page_index_);
}

Status Renderer::render_framed(const TextObject& text, const OfdDocument& document) {
  std::size_t cost = 0;
  for (const TextCode& code : text.text_codes) cost += code.text.size();
  if (!take_page_work(cost)) return ok();
  return draw_in_frame({&text.draw_param, &text.alpha, &text.clips, &text.boundary, &text.ctm}, document,
                       [&] { return render_text(text, document); });
}

Status Renderer::render_framed(const PathObject& path, const OfdDocument& document) {
  if (!take_page_work(path.abbreviated_data.size())) return ok();
  return draw_in_frame({&path.draw_param, &path.alpha, &path.clips, &path.boundary, &path.ctm}, document,
                       [&] { return render_path(path, document); });
}

Status Renderer::render_framed(const ImageObject& image, const OfdDocument& document) {
  return draw_in_frame({&image.draw_param, &image.alpha, &image.clips, &image.boundary, &image.ctm}, document,
                       [&] { return render_image(image, document); });
}

Status Renderer::render_unit(const CompositeUnitObject& object, const OfdDocument& document, int depth) {
  const CompositeGraphicUnit* unit = find_unit(document, object.resource_id);
  if (unit == nullptr) return std::unexpected(OfdError::resource_not_found(object.resource_id));
  const bool again = placed_units_.contains(unit);
  // A page past its bound of repeated paths and text places no unit again:
  // each would cost its frame and find nothing left to draw.
  if (page_cut_ && (again || repeating_ > 0)) return ok();
  for (const CompositeGraphicUnit* open : open_units_) {
    if (open == unit) return std::unexpected(OfdError::render_error("graphic unit " + unit->id + " places itself"));
  }
  if (++units_placed_ > kMaxUnitPlacements) {
    note_page_cut(fmt::format("more than {} graphic units", kMaxUnitPlacements));
    return std::unexpected(OfdError::render_error(fmt::format("more than {} graphic units on one page", kMaxUnitPlacements)));
  }
  OFD_ASSIGN_OR_RETURN(const Boundary box, object.box());
  if (!all_finite({box.x, box.y})) return std::unexpected(OfdError::render_error("unit box is not finite"));
  placed_units_.insert(unit);
  // The unit's objects go through the composite's CTM into its box, whose
  // origin then places them like any object.
  push_state();
  concat_ctm(translation(box.x, box.y));
  if (object.ctm) concat_ctm(*object.ctm);
  open_units_.push_back(unit);
  const RepeatScope repeat(*this, again);
  for (const ContentObject& child : unit->content.objects) draw_or_skip(child, document, depth + 1);
  open_units_.pop_back();
  pop_state();
  return ok();
}

}  // namespace ofd
