/*
 * Holds the library and its mutex as function-local statics, initialised once even when threads
 * race; a failed start stays null.
 */
#include "ofd/render/internal/freetype_library.h"

namespace ofd::internal {

FT_Library freetype_library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  return lib;
}

std::mutex& freetype_mutex() {
  static std::mutex m;
  return m;
}

}  // namespace ofd::internal
