// The one rule for how drawing parameters inherit: a parameter names the
// one it inherits from with @Relative, the nearer parameter's value wins,
// and a chain that comes back to a parameter already met ends there. The
// resource tables' colour and line-width resolution and the renderer's
// parameters both walk chains through this.
#ifndef OFD_DOCUMENT_DRAW_PARAM_CHAIN_H_
#define OFD_DOCUMENT_DRAW_PARAM_CHAIN_H_

#include <cstdint>
#include <unordered_set>

#include "ofd/model/resources.h"

namespace ofd {

// A drawing parameter and the resource part holding it, whose colour
// spaces its colours name.
struct DrawParamLink {
  const DrawParam* param = nullptr;
  const Res* res = nullptr;
};

// Walks the chain from parameter `id`, nearest first: `find(id)` gives the
// DrawParamLink of an @ID (param null when there is none) and `visit(link)`
// returns true to stop the walk there. The walk also ends at an @ID that
// `find` does not know and at the first parameter met twice. Returns
// whether `visit` stopped it. Linear in the chain's length when `find` is
// constant-time.
template <class Find, class Visit>
bool walk_draw_param_chain(std::uint32_t id, Find&& find, Visit&& visit) {
  std::unordered_set<const DrawParam*> met;
  for (DrawParamLink link = find(id); link.param != nullptr;) {
    if (!met.insert(link.param).second) return false;  // @Relative loops back
    if (visit(link)) return true;
    if (!link.param->relative) return false;
    link = find(*link.param->relative);
  }
  return false;
}

// The first parameter with @ID `id` in `res`, with `res`; param null when
// there is none.
DrawParamLink find_draw_param_link(const Res& res, std::uint32_t id);

}  // namespace ofd

#endif  // OFD_DOCUMENT_DRAW_PARAM_CHAIN_H_
