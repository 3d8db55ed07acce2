// XXH3 with its AVX2 loop: this file alone is built with AVX2 enabled, and
// is called only where the processor has it.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cstddef>
#include <cstdint>

namespace ofd::internal {

std::uint64_t hash_bytes_avx2(const void* data, std::size_t size) { return XXH3_64bits(data, size); }

}  // namespace ofd::internal
