// The content security policy source that lets one inline script (or one
// inline event handler, with 'unsafe-hashes') run by its text alone, so a
// page can allow exactly the script it was built with and nothing else.
#ifndef PLATFORM_PRINT_CSP_HASH_SOURCE_H_
#define PLATFORM_PRINT_CSP_HASH_SOURCE_H_

#include <string>
#include <string_view>

namespace platform {

// "'sha256-" + Base64 of the SHA-256 digest of `script`'s bytes + "'".
// `script` must be the exact text between the element's tags (or the
// handler attribute's value): every space and line end counts.
std::string csp_hash_source(std::string_view script);

}  // namespace platform

#endif  // PLATFORM_PRINT_CSP_HASH_SOURCE_H_
