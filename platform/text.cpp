/*
 * Passes valid UTF-8 through unchanged and has GLib repair the rest; paths take the same route
 * from their native bytes.
 */
#include "platform/text.h"

#include <glib.h>

namespace platform {

bool is_utf8(std::string_view bytes) {
  return g_utf8_validate_len(bytes.data(), bytes.size(), nullptr);
}

std::string lossy_utf8(std::string_view bytes) {
  if (is_utf8(bytes)) return std::string(bytes);
  // GLib allocates the result, so it is copied and then released with g_free.
  gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
  std::string out(valid);
  g_free(valid);
  return out;
}

std::string display_path(const std::filesystem::path& path) { return lossy_utf8(path.native()); }

}  // namespace platform
