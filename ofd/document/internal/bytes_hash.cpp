/*
 * Hashes bytes with XXH3, choosing the AVX2 build at run time where the processor has it; both
 * builds give the same value for the same bytes.
 */
#include "ofd/document/internal/bytes_hash.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace ofd::internal {

// Built with AVX2 enabled (see ofd/CMakeLists.txt).
std::uint64_t hash_bytes_avx2(const void* data, std::size_t size);

std::uint64_t hash_bytes(std::span<const std::uint8_t> bytes) {
#if defined(__x86_64__) && !defined(__AVX2__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return hash_bytes_avx2(bytes.data(), bytes.size());
#endif
  return XXH3_64bits(bytes.data(), bytes.size());
}

}  // namespace ofd::internal
