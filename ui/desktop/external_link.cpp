#include "ui/desktop/external_link.h"

#include <glib.h>

#include <string>

namespace ui::desktop {

bool is_web_address(std::string_view uri) {
  // A web view hands over addresses already escaped; raw spaces or control
  // characters mean something else made this text.
  for (char c : uri) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  }
  const std::string text(uri);
  GError* error = nullptr;
  GUri* parsed = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, &error);
  if (parsed == nullptr) {
    g_error_free(error);
    return false;
  }
  const char* scheme = g_uri_get_scheme(parsed);
  const char* host = g_uri_get_host(parsed);
  const bool web = scheme != nullptr && host != nullptr && host[0] != '\0' &&
                   (g_ascii_strcasecmp(scheme, "http") == 0 ||
                    g_ascii_strcasecmp(scheme, "https") == 0);
  g_uri_unref(parsed);
  return web;
}

}  // namespace ui::desktop
