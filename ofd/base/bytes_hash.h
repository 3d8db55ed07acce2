// A 64-bit hash of a file's bytes (XXH3), taken at memory speed: fonts and
// images run to megabytes and a save hashes every one it may copy.
#ifndef OFD_BASE_BYTES_HASH_H_
#define OFD_BASE_BYTES_HASH_H_

#include <cstdint>
#include <span>

namespace ofd {

// The same value on every processor; libxxhash uses the widest vector form
// the processor has.
std::uint64_t hash_bytes(std::span<const std::uint8_t> bytes);

}  // namespace ofd

#endif  // OFD_BASE_BYTES_HASH_H_
