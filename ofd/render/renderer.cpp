#include "ofd/render/renderer.h"

#include <fmt/core.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "ofd/model/annotation_type.h"
#include "ofd/render/draw_param_resolution.h"
#include "ofd/render/render_util.h"
#include "ofd/types/boundary.h"

namespace ofd {
namespace {

// Deeper composites are not drawn: the model reads no deeper either.
constexpr int kMaxCompositeDepth = 256;

void print_error_line(const std::string& line) {
  std::fputs(line.c_str(), stderr);
  std::fputc('\n', stderr);
}

// The page size of a page whose box and the document's default area are
// both unusable: A4, the size pages are made at.
constexpr std::string_view kFallbackPageBox = "0 0 210 297";

// Whether `text` is a box a page can be drawn at: four finite numbers.
bool is_usable_box(std::string_view text) {
  auto box = Boundary::parse(text);
  return box && std::isfinite(box->x) && std::isfinite(box->y) && std::isfinite(box->width) &&
         std::isfinite(box->height);
}

// The template pages of `page` that the document holds, in the order they
// are drawn: by @ZOrder (Background, the default, then Body, both under the
// page's own layers; Foreground over them), each rank in document order.
// A template the document does not hold is left out without a line.
struct StackedTemplates {
  std::vector<const Page*> under;
  std::vector<const Page*> over;
};

StackedTemplates stacked_templates(const Page& page, const OfdDocument& document) {
  StackedTemplates out;
  if (!page.template_ref || document.template_pages.empty()) return out;
  std::vector<const Page*> body;
  auto place = [&](const Template& ref) {
    auto it = document.template_pages.find(ref.template_id);
    if (it == document.template_pages.end()) return;
    if (ref.z_order == "Foreground") out.over.push_back(&it->second);
    else if (ref.z_order == "Body") body.push_back(&it->second);
    else out.under.push_back(&it->second);
  };
  place(*page.template_ref);
  for (const Template& ref : page.more_templates) place(ref);
  out.under.insert(out.under.end(), body.begin(), body.end());
  return out;
}

}  // namespace

Renderer::Renderer(std::unique_ptr<RenderBackend> backend, const RenderConfig& config)
    : config_(config), backend_(std::move(backend)), image_cache_(config.image_cache_size) {}

void Renderer::push_state() { state_.saved_ctms.push_back(state_.ctm); }

void Renderer::pop_state() {
  if (state_.saved_ctms.empty()) return;
  state_.ctm = state_.saved_ctms.back();
  state_.saved_ctms.pop_back();
}

void Renderer::concat_ctm(const Matrix& m) { state_.ctm = m.multiply(state_.ctm); }

Status Renderer::render_pages(const OfdDocument& document, std::size_t start, std::size_t end) {
  // Prepared images and font bytes live with the document, bounded by the
  // configured entry count, so later pages and renders find them made.
  document.derived.set_bounds(config_.image_cache_size, DerivedCache::kDefaultMaxBytes);
  OFD_RETURN_IF_ERROR(backend_->begin_render(config_));
  const std::size_t n = document.page_count();
  if (start >= n) {
    return std::unexpected(OfdError::render_error(fmt::format("page_start ({}) 超出文档总页数 ({})", start, n)));
  }
  const std::size_t last = end < n ? end : n;
  for (std::size_t i = start; i < last; ++i) OFD_RETURN_IF_ERROR(render_page(document, i));
  return backend_->end_render();
}

Status Renderer::render_page(const OfdDocument& document, std::size_t index) {
  if (index >= document.page_count()) {
    return std::unexpected(OfdError::invalid_structure(fmt::format("页面 {} 不存在", index)));
  }
  // A page read on first use fails here, alone, when its part is damaged.
  OFD_ASSIGN_OR_RETURN(const Page* page, document.read_page(index));
  // A page without a box of its own takes the document's default page
  // area, as the format defines; only the box is handed over then.
  // A box that reads but holds no usable size (NaN, infinity) is treated
  // the same, with one line, and A4 stands in when the default is no
  // better: one bad value costs the page its size, not the page.
  Page frame;
  const Page* sized = page;
  const auto& default_area = document.document.common_data.page_area;
  if (!is_usable_box(page->area.physical_box)) {
    const bool own_box = Boundary::parse(page->area.physical_box).has_value();
    const bool default_usable = default_area && is_usable_box(default_area->physical_box);
    frame.area.physical_box = default_usable ? default_area->physical_box : std::string(kFallbackPageBox);
    if (own_box || !default_usable) {
      print_error_line(fmt::format("page {} box \"{}\" cannot be drawn at: drawn at \"{}\"", index,
                                   page->area.physical_box, frame.area.physical_box));
    }
    frame.id = page->id;
    sized = &frame;
  }
  OFD_RETURN_IF_ERROR(backend_->begin_page(*sized, config_));
  units_placed_ = 0;
  page_index_ = index;
  repeated_work_ = 0;
  page_cut_ = false;
  placed_units_.clear();
  placed_cells_.clear();
  draw_param_resolver_.reset();
  page_tiles_.clear();
  push_state();
  state_.ctm = Matrix{};
  Status status = ok();
  if (config_.render_background) {
    // A page box that cannot be read leaves the page without background;
    // its content is still drawn.
    if (auto box = Boundary::parse(sized->area.physical_box)) {
      status = backend_->fill_rect(box->x, box->y, box->width, box->height, config_.background_color, state_.ctm);
    } else {
      print_error_line(fmt::format("page {} background skipped: {}", index, box.error()));
    }
  }
  if (status) {
    const StackedTemplates templates = stacked_templates(*page, document);
    // A template page the page names again is drawn again, as repeated content.
    std::set<const Page*> drawn;
    auto draw_template = [&](const Page* tpl) {
      const RepeatScope repeat(*this, !drawn.insert(tpl).second);
      render_layers(*tpl, document);
    };
    for (const Page* tpl : templates.under) draw_template(tpl);
    render_layers(*page, document);
    for (const Page* tpl : templates.over) draw_template(tpl);
    render_annotations(index, document);
  }
  pop_state();
  OFD_RETURN_IF_ERROR(status);
  return backend_->end_page();
}

bool Renderer::apply_draw_param(const OfdDocument& document, std::uint32_t id, DrawParams& params) {
  if (!draw_param_resolver_ || draw_param_resolver_->document() != &document) {
    draw_param_resolver_.emplace(document);
  }
  return draw_param_resolver_->apply(id, params);
}

void Renderer::apply_layer_draw_param(const Layer& layer, const OfdDocument& document) {
  if (!layer.draw_param) return;
  const auto id = parse_draw_param_id(*layer.draw_param);
  if (!id) {
    print_error_line(fmt::format("layer {} keeps the drawing parameters in force: DrawParam \"{}\" is not a number",
                                 layer.id, *layer.draw_param));
    return;
  }
  // A parameter that no resource holds leaves the defaults in force: the
  // layer's paths keep their black outlines rather than losing them.
  if (!apply_draw_param(document, *id, state_.draw_params)) {
    print_error_line(fmt::format("layer {} keeps the drawing parameters in force: no DrawParam {}", layer.id, *id));
    return;
  }
  fmt::print("layer draw_params: {}\n", debug_string(state_.draw_params));
}

void Renderer::render_layers(const Page& page, const OfdDocument& document) {
  if (!page.content) return;
  for (const Layer& layer : page.content->layers) {
    if (layer.layer_kind == 3 && !config_.render_templates) continue;
    if (layer.layer_kind == 4 && !config_.render_annotations) continue;
    // A layer's parameters are its own: the next layer, and the page after
    // its template, start again from those in force before it.
    const DrawParams outer = state_.draw_params;
    apply_layer_draw_param(layer, document);
    push_state();
    for (const ContentObject& object : layer.objects) draw_or_skip(object, document);
    pop_state();
    state_.draw_params = outer;
  }
}

void Renderer::draw_or_skip(const ContentObject& object, const OfdDocument& document, int depth) {
  if (auto status = render_object_at(object, document, depth); !status) {
    print_error_line(fmt::format("object {} skipped: {}", object.id(), status.error().display()));
  }
}

Status Renderer::render_object(const ContentObject& object, const OfdDocument& document) {
  return render_object_at(object, document, 0);
}

Status Renderer::render_object_at(const ContentObject& object, const OfdDocument& document, int depth) {
  if (const auto* text = object.get_if<TextObject>()) return render_framed(*text, document);
  if (const auto* path = object.get_if<PathObject>()) return render_framed(*path, document);
  if (const auto* image = object.get_if<ImageObject>()) return render_framed(*image, document);
  if (depth >= kMaxCompositeDepth) {
    return std::unexpected(
        OfdError::render_error(fmt::format("composite nested deeper than {} levels", kMaxCompositeDepth)));
  }
  if (const auto* unit = object.get_if<CompositeUnitObject>()) {
    return draw_in_frame({&unit->draw_param, &unit->alpha, &unit->clips, &unit->boundary, &unit->ctm}, document,
                         [&] { return render_unit(*unit, document, depth); });
  }
  const auto& composite = std::get<CompositeObject>(object.value);
  push_state();
  if (composite.ctm) concat_ctm(*composite.ctm);
  for (const ContentObject& child : composite.objects) draw_or_skip(child, document, depth + 1);
  pop_state();
  return ok();
}

void Renderer::render_annotations(std::size_t index, const OfdDocument& document) {
  const PageAnnot* annots = document.page_annotations(index);
  if (annots == nullptr) return;
  for (const Annotation& annot : annots->annots) {
    if (!annot.appearance) continue;
    const Appearance& appearance = *annot.appearance;
    auto box = appearance.box();
    if (!box) {
      print_error_line(fmt::format("annotation {} skipped: {}", annot.id, box.error().display()));
      continue;
    }
    if (!all_finite({box->x, box->y})) {
      print_error_line(fmt::format("annotation {} skipped: its box is not finite", annot.id));
      continue;
    }
    push_state();
    // A highlight marks what lies under it without hiding it: its colour
    // multiplies the page, as a marker pen's ink does.
    const bool highlight = annotation_type_from_str(annot.annot_type) == AnnotationType::kHighlight;
    (void)backend_->push_translate(box->x, box->y, highlight ? BlendMode::kMultiply : BlendMode::kNormal);
    // Every object of the appearance is drawn; one that cannot be drawn
    // leaves the others standing.
    auto report = [&](Status status) {
      if (!status) print_error_line(fmt::format("annotation {} object skipped: {}", annot.id, status.error().display()));
    };
    if (appearance.text_object) report(render_framed(*appearance.text_object, document));
    if (appearance.path_object) report(render_framed(*appearance.path_object, document));
    if (appearance.image_object) report(render_framed(*appearance.image_object, document));
    for (const ContentObject& object : appearance.more_objects) report(render_object(object, document));
    (void)backend_->pop_translate();
    pop_state();
  }
}

}  // namespace ofd
