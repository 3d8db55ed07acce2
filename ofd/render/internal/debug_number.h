// The number form of the renderer's diagnostic lines: shortest round-trip
// digits with at least one fractional digit (96 -> "96.0"), in exponent form
// from a magnitude of 1e16 up or below 0.0001 (1e16 -> "1e16", 0.00001 ->
// "1e-5").
#ifndef OFD_RENDER_INTERNAL_DEBUG_NUMBER_H_
#define OFD_RENDER_INTERNAL_DEBUG_NUMBER_H_

#include <string>

namespace ofd::internal {

std::string debug_f64(double v);

}  // namespace ofd::internal

#endif  // OFD_RENDER_INTERNAL_DEBUG_NUMBER_H_
