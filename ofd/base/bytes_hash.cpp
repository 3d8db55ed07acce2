#include "ofd/base/bytes_hash.h"

#if defined(__x86_64__)
// The library picks the widest vector form the processor has (AVX2, AVX-512)
// at run time.
#include <xxh_x86dispatch.h>
#else
#include <xxhash.h>
#endif

namespace ofd {

std::uint64_t hash_bytes(std::span<const std::uint8_t> bytes) {
#if defined(__x86_64__)
  return XXH3_64bits_dispatch(bytes.data(), bytes.size());
#else
  return XXH3_64bits(bytes.data(), bytes.size());
#endif
}

}  // namespace ofd
