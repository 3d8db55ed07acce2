// ZipLimits: the upper bounds on what one archive may expand to when read.
// They are enforced on the bytes actually produced while decompressing, not
// only on the sizes the archive declares, so that a hostile archive (a
// deflate bomb, a lying size field, millions of entries) fails quickly with
// an error instead of exhausting memory.
#ifndef OFD_PACKAGE_ZIP_LIMITS_H_
#define OFD_PACKAGE_ZIP_LIMITS_H_

#include <cstddef>
#include <cstdint>

namespace ofd {

struct ZipLimits {
  std::size_t max_entries = 65'536;
  std::uint64_t max_entry_size = std::uint64_t{256} << 20;  // 256 MiB
  std::uint64_t max_total_size = std::uint64_t{1} << 30;    // 1 GiB
};

}  // namespace ofd

#endif  // OFD_PACKAGE_ZIP_LIMITS_H_
