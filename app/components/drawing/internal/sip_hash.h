// SipHash with a chosen number of compression and finalisation rounds,
// over a 128-bit key given as two 64-bit halves. The content builder keys
// image resources by SipHash-1-3 with a zero key.
#ifndef APP_COMPONENTS_DRAWING_INTERNAL_SIP_HASH_H_
#define APP_COMPONENTS_DRAWING_INTERNAL_SIP_HASH_H_

#include <cstdint>
#include <span>

namespace app::internal {

// Returns SipHash-c-d of `message` under the key (k0, k1), the key halves
// read little-endian from the key's bytes 0-7 and 8-15.
std::uint64_t sip_hash(int c_rounds, int d_rounds, std::uint64_t k0, std::uint64_t k1,
                       std::span<const std::uint8_t> message);

}  // namespace app::internal

#endif  // APP_COMPONENTS_DRAWING_INTERNAL_SIP_HASH_H_
