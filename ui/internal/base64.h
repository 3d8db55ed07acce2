// Base64 (RFC 4648, standard alphabet, padded) for file bytes that travel
// through the JSON messages of the page.
#ifndef UI_INTERNAL_BASE64_H_
#define UI_INTERNAL_BASE64_H_

#include <optional>
#include <string>
#include <string_view>

namespace ui::internal {

std::string base64_encode(std::string_view bytes);
// The decoded bytes, or nullopt when `text` is not padded base64.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace ui::internal

#endif  // UI_INTERNAL_BASE64_H_
