// Base64 (RFC 4648, standard alphabet, padded with "="): how the renderer
// writes images and fonts into data URIs.
#ifndef OFD_BASE_BASE64_H_
#define OFD_BASE_BASE64_H_

#include <cstdint>
#include <span>
#include <string>

namespace ofd {

// Base64 of `bytes`.
std::string base64_encode(std::span<const std::uint8_t> bytes);

// Appends base64_encode(bytes) to `out` in place.
void append_base64(std::string& out, std::span<const std::uint8_t> bytes);

}  // namespace ofd

#endif  // OFD_BASE_BASE64_H_
