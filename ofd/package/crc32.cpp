/*
 * Computes the checksum in one libdeflate call from the starting value 0.
 */
#include "ofd/package/crc32.h"

#include <libdeflate.h>

namespace ofd {

std::uint32_t crc32_of(std::span<const std::uint8_t> bytes) {
  return libdeflate_crc32(0, bytes.data(), bytes.size());
}

}  // namespace ofd
