// Renderer: walks the pages of an opened document (template page, layers
// with their drawing parameters, content objects, composites, annotations)
// and turns them into calls on one RenderBackend. One renderer serves one
// render request; its drawing parameters and image cache last for all the
// pages of that request, its transform is reset at every page.
//
// An object that cannot be drawn (missing font or image, malformed box or
// path data, a transform that is not finite) is skipped with one line on
// standard error; the page goes on. Only failures of the page itself (the
// backend refusing to begin or end it, an index past the end) stop a page.
#ifndef OFD_RENDER_RENDERER_H_
#define OFD_RENDER_RENDERER_H_

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ofd/base/result.h"
#include "ofd/document/ofd_document.h"
#include "ofd/model/clips.h"
#include "ofd/model/content_object.h"
#include "ofd/model/resources.h"
#include "ofd/model/page.h"
#include "ofd/render/cached_image.h"
#include "ofd/render/draw_param_resolution.h"
#include "ofd/render/draw_params.h"
#include "ofd/render/tiling_pattern.h"
#include "ofd/render/internal/lru_cache.h"
#include "ofd/render/render_backend.h"
#include "ofd/render/render_config.h"
#include "ofd/types/boundary.h"
#include "ofd/types/matrix.h"

namespace ofd {

struct RenderState {
  DrawParams draw_params;  // what the next path or text starts from
  Matrix ctm;              // identity when the renderer is made
  std::vector<Matrix> saved_ctms;
  // The alpha (0 to 1) of the objects being drawn: their own @Alpha times
  // that of the composites around them. It scales every colour and image.
  double alpha = 1.0;
};

class Renderer {
 public:
  // Takes the backend; the image cache holds `config.image_cache_size`
  // images (at least one).
  Renderer(std::unique_ptr<RenderBackend> backend, const RenderConfig& config);

  // Renders pages [start, end) between begin_render and end_render. Fails
  // with RenderError "page_start ({}) 超出文档总页数 ({})" when start is not
  // below the page count (after begin_render), or with the first page's
  // failure (then end_render is not called).
  [[nodiscard]] Status render_pages(const OfdDocument& document, std::size_t start, std::size_t end);

  // Renders one page: background, template page, layers, annotations. Fails
  // with InvalidStructure "页面 {} 不存在" past the last page, or with a
  // failure of begin_page, the background or end_page.
  [[nodiscard]] Status render_page(const OfdDocument& document, std::size_t index);

  // Draws the layers of `page` in order, applying each layer's @DrawParam.
  void render_layers(const Page& page, const OfdDocument& document);

  // Draws one object under its own @DrawParam (over the parameters in
  // force), @Alpha and Clips. Fails with the reason the object could not be
  // drawn. A composite draws its children in order, skipping those that
  // cannot be drawn; it fails only when nested deeper than 256 levels. A
  // composite of the resources draws its graphic unit's objects through its
  // CTM at its box.
  [[nodiscard]] Status render_object(const ContentObject& object, const OfdDocument& document);

  // Draws the appearances of the annotations of page `index`; an
  // annotation that cannot be drawn is skipped with a line on standard error.
  void render_annotations(std::size_t index, const OfdDocument& document);

  // The three object kinds, without the object's DrawParam, Alpha and Clips
  // (render_object applies them). Each fails with the reason the object
  // cannot be drawn (ResourceNotFound for a missing font or image,
  // RenderError for a malformed box, path data or transform) or with the
  // backend's failure. A path drawn without its document leaves a pattern
  // paint out (its cell may need the document's fonts and images).
  [[nodiscard]] Status render_path(const PathObject& path);
  [[nodiscard]] Status render_path(const PathObject& path, const OfdDocument& document);
  [[nodiscard]] Status render_text(const TextObject& text, const OfdDocument& document);
  [[nodiscard]] Status render_image(const ImageObject& image, const OfdDocument& document);
  // The parameters a text is drawn with: the ones in force with its font
  // (embedded where its bytes allow), size and colours. Fails with
  // ResourceNotFound when its font is missing.
  [[nodiscard]] Result<DrawParams> text_params(const TextObject& text, const OfdDocument& document);

  void push_state();
  // Restores the last saved transform; does nothing when none is saved.
  void pop_state();
  // CTM := m.multiply(CTM): points go through m, then through the old CTM,
  // so that an inner transform (a composite's child) applies before the
  // outer ones.
  void concat_ctm(const Matrix& m);

  // The pages of this renderer's runs (by index) whose content was not all
  // drawn: content placed again many times (graphic units, template pages,
  // pattern cells) past the bound a page gives it. Each page once, in the
  // order drawn; a line on standard error says what was cut.
  const std::vector<std::size_t>& cut_pages() const { return cut_pages_; }

  const RenderState& state() const { return state_; }
  const RenderConfig& config() const { return config_; }
  RenderBackend& backend() { return *backend_; }
  std::size_t image_cache_capacity() const { return image_cache_.capacity(); }

 private:
  [[nodiscard]] Status render_object_at(const ContentObject& object, const OfdDocument& document, int depth);
  void apply_layer_draw_param(const Layer& layer, const OfdDocument& document);

  // What an object carries besides its drawing; null where its kind has none.
  struct FrameParts {
    const std::optional<std::string>* draw_param = nullptr;
    const std::optional<double>* alpha = nullptr;
    const std::optional<Clips>* clips = nullptr;
    const std::string* boundary = nullptr;
    const std::optional<Matrix>* ctm = nullptr;  // the object's own @CTM
  };
  // Runs `draw` under the object's drawing parameter, alpha and clips, and
  // puts the state back afterwards, on failure too.
  [[nodiscard]] Status draw_in_frame(const FrameParts& frame, const OfdDocument& document,
                                     const std::function<Status()>& draw);
  // The three object kinds in their frames.
  [[nodiscard]] Status render_framed(const TextObject& text, const OfdDocument& document);
  [[nodiscard]] Status render_framed(const PathObject& path, const OfdDocument& document);
  [[nodiscard]] Status render_framed(const ImageObject& image, const OfdDocument& document);
  // Pushes one backend clip per Clip whose areas (paths, texts by their
  // glyphs) can be placed in the object's box, through `object_ctm` (the
  // object's own CTM, null when it has none) first when the Clips say
  // TransFlag="true"; returns how many were pushed.
  int push_clips(const Clips& clips, const Boundary& box, const Matrix* object_ctm, const OfdDocument& document);
  [[nodiscard]] Status render_unit(const CompositeUnitObject& unit, const OfdDocument& document, int depth);
  // Draws the tile of `pattern` on the backend: the objects of its cell,
  // drawn as page objects with fresh drawing parameters at `alpha` into
  // every copy of the cell the tile holds, each copy clipped to the cell.
  // `placement` puts the tile where it paints. Returns the backend's handle
  // for the tile, or none (with a line on standard error) when the cell
  // cannot be laid out or the backend cannot make the tile; none
  // without a line for a cell without objects and inside the cell of a
  // pattern inside a pattern's cell.
  std::optional<std::size_t> pattern_tile(const TilingPattern& pattern, const Matrix& placement, double alpha,
                                          const OfdDocument& document);
  // pattern_tile without the depth bound and the page's tiles: draws one.
  std::optional<std::size_t> draw_tile(const TilingPattern& pattern, const Matrix& placement, double alpha,
                                       const OfdDocument& document);
  // Draws an object at a composite depth, or skips it with a line on standard error.
  void draw_or_skip(const ContentObject& object, const OfdDocument& document, int depth = 0);
  // DrawParamResolver::apply with the page's resolver (made for `document`
  // on first use in a page).
  bool apply_draw_param(const OfdDocument& document, std::uint32_t id, DrawParams& params);

  RenderState state_;
  RenderConfig config_;
  std::unique_ptr<RenderBackend> backend_;
  internal::LruCache<std::shared_ptr<const CachedImage>> image_cache_;
  // Fonts whose file could not be embedded, reported once each.
  std::set<std::string> reported_fonts_;
  // The graphic units being drawn (a unit that places itself is skipped) and
  // how many units the page has placed (bounded against hostile nesting).
  std::vector<const CompositeGraphicUnit*> open_units_;
  std::size_t units_placed_ = 0;
  // The pattern cells being drawn, and the tiles made on this page by the
  // pattern, placement and alpha they were made for: paths that paint with
  // the same pattern in the same place share one tile.
  struct PageTile {
    TilingPattern pattern;
    std::string placement;  // Matrix::to_string
    double alpha = 1;
    std::optional<std::size_t> handle;
  };
  int pattern_depth_ = 0;
  std::vector<PageTile> page_tiles_;
  // Returns whether the page may still draw an object of `cost` (bytes of
  // path data or text). Content drawn once is always drawn: a page's own
  // objects, the first placement of each unit, template page and pattern
  // cell. What is placed again (inside a RepeatScope) draws at most
  // kMaxRepeatedWork a page, so that placing one big path many times cannot
  // take minutes; the first object past the bound cuts the page.
  bool take_page_work(std::size_t cost);
  // Marks the page being drawn as cut (cut_pages), with one line saying why.
  void note_page_cut(const std::string& why);
  // Counts what is drawn while it lives as repeated, when `again`.
  class RepeatScope {
   public:
    RepeatScope(Renderer& renderer, bool again) : renderer_(renderer), again_(again) {
      if (again_) ++renderer_.repeating_;
    }
    ~RepeatScope() {
      if (again_) --renderer_.repeating_;
    }
    RepeatScope(const RepeatScope&) = delete;
    RepeatScope& operator=(const RepeatScope&) = delete;

   private:
    Renderer& renderer_;
    bool again_;
  };
  std::size_t page_index_ = 0;
  int repeating_ = 0;
  std::size_t repeated_work_ = 0;
  bool page_cut_ = false;
  std::vector<std::size_t> cut_pages_;
  // What the page has placed once: units, and pattern cells by their objects.
  std::set<const CompositeGraphicUnit*> placed_units_;
  std::set<const std::vector<ContentObject>*> placed_cells_;
  // The page's drawing parameters, each resolved once.
  std::optional<DrawParamResolver> draw_param_resolver_;
};

}  // namespace ofd

#endif  // OFD_RENDER_RENDERER_H_
