// The record of an entry that a save copies with the fields of the record
// it was read from: an encrypted entry, or one in a method the reader does
// not decode (LZMA, and the rarer ones). Such bytes mean what they mean
// only with their record: the encryption bit, the method's own bits, the
// data descriptor bit, the time (a traditional encryption header checks
// its last byte against the time when the entry has a descriptor) and the
// WinZip AES field (which names the method the bytes were compressed with).
// So all of these go with the bytes; only the name's encoding bit is the
// writer's own, as for every entry it writes.
#ifndef OFD_PACKAGE_INTERNAL_KEPT_RECORD_H_
#define OFD_PACKAGE_INTERNAL_KEPT_RECORD_H_

#include <array>
#include <cstdint>
#include <string>

#include "ofd/package/internal/central_directory.h"

namespace ofd::internal {

struct KeptRecord {
  std::uint16_t flags = 0;  // without the name's encoding bit
  std::uint16_t version_needed = 20;
  std::uint16_t dos_time = 0;
  std::uint16_t dos_date = 0;
  // The extra fields the bytes cannot be read without, for both headers.
  std::string extra;

  // Whether a data descriptor follows the bytes (the record says so).
  bool has_descriptor() const { return (flags & kDescriptorFlag) != 0; }

  static constexpr std::uint16_t kDescriptorFlag = 1u << 3;
};

// The record a copy of `read` (an entry of the central directory as read)
// is written with.
KeptRecord kept_record(const StoredEntry& read);

// The data descriptor that follows the bytes of an entry whose record says
// it has one: its signature, CRC-32 and 32-bit sizes.
std::array<std::uint8_t, 16> data_descriptor(std::uint32_t crc, std::uint32_t compressed_size, std::uint32_t size);

}  // namespace ofd::internal

#endif  // OFD_PACKAGE_INTERNAL_KEPT_RECORD_H_
