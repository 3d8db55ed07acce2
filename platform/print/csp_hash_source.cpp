/*
 * Hashes the script with GLib and wraps the Base64 text as a quoted policy source. The length is
 * passed explicitly, so zero bytes inside the script are hashed too.
 */
#include "platform/print/csp_hash_source.h"

#include <glib.h>

namespace platform {

std::string csp_hash_source(std::string_view script) {
  GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(sum, reinterpret_cast<const guchar*>(script.data()),
                    static_cast<gssize>(script.size()));
  guint8 digest[32];
  gsize length = sizeof digest;
  g_checksum_get_digest(sum, digest, &length);
  g_checksum_free(sum);
  gchar* base64 = g_base64_encode(digest, length);
  std::string source = "'sha256-" + std::string(base64) + "'";
  g_free(base64);
  return source;
}

}  // namespace platform
