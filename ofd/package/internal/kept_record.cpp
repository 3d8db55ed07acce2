#include "ofd/package/internal/kept_record.h"

#include <algorithm>

namespace ofd::internal {
namespace {

constexpr std::uint16_t kNameIsUtf8 = 1u << 11;
// The WinZip AES field: without it a reader knows neither the key length
// nor the method inside, and libzip refuses the whole archive.
constexpr std::uint16_t kAesExtra = 0x9901;

std::uint16_t u16_at(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

}  // namespace

KeptRecord kept_record(const StoredEntry& read) {
  KeptRecord kept;
  kept.flags = static_cast<std::uint16_t>(read.flags & ~kNameIsUtf8);
  kept.version_needed = std::max<std::uint16_t>(read.version_needed, 20);
  kept.dos_time = read.dos_time;
  kept.dos_date = read.dos_date;
  // Other fields (ZIP64 sizes, time stamps, Unicode names) describe the
  // record as it was written there, not the bytes; the writer makes its own.
  for (std::size_t at = 0; at + 4 <= read.extra.size();) {
    const std::size_t size = u16_at(read.extra, at + 2);
    if (at + 4 + size > read.extra.size()) break;
    if (u16_at(read.extra, at) == kAesExtra) kept.extra.append(read.extra.substr(at, 4 + size));
    at += 4 + size;
  }
  return kept;
}

std::array<std::uint8_t, 16> data_descriptor(std::uint32_t crc, std::uint32_t compressed_size, std::uint32_t size) {
  std::array<std::uint8_t, 16> out{};
  const std::uint32_t fields[] = {0x08074b50u, crc, compressed_size, size};
  for (std::size_t f = 0; f < 4; ++f) {
    for (std::size_t i = 0; i < 4; ++i) out[f * 4 + i] = static_cast<std::uint8_t>(fields[f] >> (8 * i));
  }
  return out;
}

}  // namespace ofd::internal
