// Drawing parameters of the resources applied over the ones in force. A
// layer's or an object's @DrawParam names a DrawParam of the public or the
// document resources, which may inherit from another through @Relative
// (the chain rule of ofd/document/draw_param_chain.h).
#ifndef OFD_RENDER_DRAW_PARAM_RESOLUTION_H_
#define OFD_RENDER_DRAW_PARAM_RESOLUTION_H_

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ofd/document/draw_param_chain.h"
#include "ofd/document/ofd_document.h"
#include "ofd/render/draw_params.h"

namespace ofd {

// Returns the number of a @DrawParam text: an unsigned 32-bit decimal, one
// leading "+" allowed; none for any other text.
std::optional<std::uint32_t> parse_draw_param_id(std::string_view text);

// Resolves the drawing parameters of one document, each once: what a
// parameter and those it inherits from set is worked out on first use and
// kept, so that a page naming the end of a long @Relative chain from many
// objects walks the chain once. Lookups go through an index of the
// resources made on first use. Holds pointers into the document, which must
// not change while it is used (one page's drawing).
class DrawParamResolver {
 public:
  explicit DrawParamResolver(const OfdDocument& document) : document_(&document) {}

  const OfdDocument* document() const { return document_; }

  // Looks `id` up in the public resources, then in the document's, then in
  // the further ones, and writes over `params` every value that this
  // parameter or one it inherits from sets (the nearer one winning); what
  // none of them sets stays as it was. A colour whose colour space is not
  // listed is read without one. Returns false, with `params` unchanged,
  // when no resource holds `id`.
  bool apply(std::uint32_t id, DrawParams& params);

 private:
  // What a chain sets, nearest value first; the dash pattern stays in the
  // resource it was read from.
  struct Overlay {
    std::optional<float> line_width;
    std::optional<Color> stroke_color;
    std::optional<Color> fill_color;
    std::optional<LineCap> cap;
    std::optional<LineJoin> join;
    std::optional<double> miter_limit;
    const std::vector<double>* dash_pattern = nullptr;
    std::optional<double> dash_offset;
  };

  DrawParamLink find(std::uint32_t id);
  // The overlay of `id`, made and kept on first use; null when no resource
  // holds `id`.
  const Overlay* overlay(std::uint32_t id);

  const OfdDocument* document_;
  bool indexed_ = false;
  std::unordered_map<std::uint32_t, DrawParamLink> index_;
  std::unordered_map<std::uint32_t, Overlay> overlays_;
};

// DrawParamResolver::apply for one parameter, with no resolution kept.
bool apply_draw_param(const OfdDocument& document, std::uint32_t id, DrawParams& params);

}  // namespace ofd

#endif  // OFD_RENDER_DRAW_PARAM_RESOLUTION_H_
