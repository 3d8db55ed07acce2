// Drawing parameters of the resources applied over the ones in force. A
// layer's or an object's @DrawParam names a DrawParam of the public or the
// document resources, which may inherit from another through @Relative.
#ifndef OFD_RENDER_DRAW_PARAM_RESOLUTION_H_
#define OFD_RENDER_DRAW_PARAM_RESOLUTION_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "ofd/document/ofd_document.h"
#include "ofd/render/draw_params.h"

namespace ofd {

// Returns the number of a @DrawParam text: an unsigned 32-bit decimal, one
// leading "+" allowed; none for any other text.
std::optional<std::uint32_t> parse_draw_param_id(std::string_view text);

// Looks `id` up in the public resources, then in the document's, and writes
// over `params` every value that this parameter or one it inherits from sets
// (the nearer one winning); what none of them sets stays as it was. A colour
// whose colour space is not listed is read without one. Returns false, with
// `params` unchanged, when no resource holds `id`. A @Relative chain that
// loops ends at the first parameter met twice.
bool apply_draw_param(const OfdDocument& document, std::uint32_t id, DrawParams& params);

}  // namespace ofd

#endif  // OFD_RENDER_DRAW_PARAM_RESOLUTION_H_
