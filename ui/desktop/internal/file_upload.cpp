/*
 * Accepts an upload by its method and path and drains the request body into one string.
 */
#include "ui/desktop/internal/file_upload.h"

#include <charconv>

namespace ui::desktop {

std::optional<std::uint64_t> upload_request(std::string_view method, std::string_view path) {
  if (method != "POST" || !path.starts_with(kFileUploadPath)) return std::nullopt;
  const std::string_view digits = path.substr(kFileUploadPath.size());
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
  std::uint64_t n = 0;
  // The whole rest of the path must be consumed: "7a" stops at the "a", "+7" and "-7" do not start
  // an unsigned number, and 18446744073709551616 is out of range.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

std::optional<std::string> read_upload(GInputStream* stream, std::size_t expected) {
  if (stream == nullptr) return std::string();
  std::string bytes;
  // One more byte than stated: a stream that holds more is read on.
  std::size_t step = expected > 0 ? expected + 1 : std::size_t{1} << 20;
  for (;;) {
    const std::size_t at = bytes.size();
    bytes.resize(at + step);
    gsize got = 0;
    GError* error = nullptr;
    if (!g_input_stream_read_all(stream, bytes.data() + at, step, &got, nullptr, &error)) {
      if (error != nullptr) g_error_free(error);
      return std::nullopt;
    }
    bytes.resize(at + got);
    // A short read means the end of the stream. With 3 bytes stated and 3 present, step is 4, got
    // is 3, and one pass suffices.
    if (got < step) return bytes;
    step = std::size_t{1} << 20;
  }
}

}  // namespace ui::desktop
