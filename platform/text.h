// Text forms of native values for display: paths are bytes on Linux and may
// not be UTF-8, so every conversion to text is lossy and meant only for
// showing to the user or printing; file operations keep the native path.
#ifndef PLATFORM_TEXT_H_
#define PLATFORM_TEXT_H_

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// `bytes` as UTF-8, every invalid sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// The display text of a native path (lossy_utf8 of its bytes).
std::string display_path(const std::filesystem::path& path);

// True when `bytes` is valid UTF-8.
bool is_utf8(std::string_view bytes);

}  // namespace platform

#endif  // PLATFORM_TEXT_H_
