// Stopping the program on a misuse of the runtime that has no sound way on
// (a missing context, overlapping access to one signal, hooks out of order).
#ifndef UI_INTERNAL_FATAL_H_
#define UI_INTERNAL_FATAL_H_

#include <string_view>
#include <typeinfo>
#include <string>

namespace ui::internal {

// Writes "ui runtime: <message>" to standard error and aborts.
[[noreturn]] void fatal(std::string_view message);

// The readable name of a type, for messages.
std::string type_name(const std::type_info& type);
std::string demangle(const char* mangled);

}  // namespace ui::internal

#endif  // UI_INTERNAL_FATAL_H_
