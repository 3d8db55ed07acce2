/*
 * Derives metrics from size alone: size 10 gives ascent 8, descent 2.
 */
#include "ofd/model/font_metrics.h"

namespace ofd {

FontMetrics FontMetrics::create(std::string name, double size) {
  return FontMetrics{std::move(name), {}, 0.8 * size, 0.2 * size, 0.2 * size, size, size};
}

}  // namespace ofd
