// The CRC-32 of ZIP entries: one implementation for reading, writing and
// telling whether a file's bytes are still what the package holds.
#ifndef OFD_PACKAGE_CRC32_H_
#define OFD_PACKAGE_CRC32_H_

#include <cstdint>
#include <span>

namespace ofd {

// CRC-32 (ISO-HDLC, as ZIP and PNG use it) of `bytes`, any length. It runs
// on the processor's carry-less multiply where there is one, about three
// times zlib's speed: every byte of every entry read passes through it.
std::uint32_t crc32_of(std::span<const std::uint8_t> bytes);

}  // namespace ofd

#endif  // OFD_PACKAGE_CRC32_H_
