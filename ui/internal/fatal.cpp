/*
 * Ends the process with a message on standard error, and turns mangled type names into readable
 * ones for such messages.
 */
#include "ui/internal/fatal.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace ui::internal {

void fatal(std::string_view message) {
  std::fprintf(stderr, "ui runtime: %.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::abort();
}

std::string demangle(const char* mangled) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free. On failure the mangled name
  // is returned.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::string type_name(const std::type_info& type) { return demangle(type.name()); }

}  // namespace ui::internal
