// The archive bounds the fuzz targets open their input with. The library's
// own bounds let one input of a megabyte inflate to a gigabyte, which takes
// longer than the per-input timeout under the sanitizers: such an input is a
// false timeout, not a finding (the bounds themselves are tested beside the
// archive reader). These are tighter, and still hold every real sample.
#ifndef OFD_FUZZ_FUZZ_LIMITS_H_
#define OFD_FUZZ_FUZZ_LIMITS_H_

#include <cstddef>
#include <cstdint>
#include <span>

#include "ofd/package/zip_archive.h"
#include "ofd/package/zip_limits.h"

namespace ofd::fuzz {

inline constexpr ZipLimits kLimits{
    .max_entries = 4096,
    .max_entry_size = std::uint64_t{16} << 20,
    .max_total_size = std::uint64_t{64} << 20,
};

// Whether the archive in `bytes` lists no more than kLimits allow. Entries
// never inflate past their declared sizes, so reading the directory is
// enough: the whole document opened after it stays within the bounds.
inline bool within_limits(const std::uint8_t* data, std::size_t size) {
  return ZipArchive::open(std::span<const std::uint8_t>(data, size), kLimits).has_value();
}

}  // namespace ofd::fuzz

#endif  // OFD_FUZZ_FUZZ_LIMITS_H_
