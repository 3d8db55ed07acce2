/*
 * Hands out the embedded icon bytes as a span, without copying them.
 */
#include "app/assets/window_icon.h"

namespace app {

// Without `extern`, a const at namespace scope would be local to this file.
extern const std::span<const unsigned char> kWindowIconPng;

std::span<const unsigned char> embedded_icon_png() { return kWindowIconPng; }

}  // namespace app
