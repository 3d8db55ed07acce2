/*
 * Scans one resource part's drawing parameters in order and gives an empty link when none matches.
 */
#include "ofd/document/draw_param_chain.h"

namespace ofd {

DrawParamLink find_draw_param_link(const Res& res, std::uint32_t id) {
  if (!res.draw_params) return {};
  for (const DrawParam& p : res.draw_params->draw_params) {
    if (p.id == id) return {&p, &res};
  }
  return {};
}

}  // namespace ofd
