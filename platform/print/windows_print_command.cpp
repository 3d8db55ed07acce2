/*
 * Builds the argument vector only; running it is left to the caller.
 */
#include "platform/print/windows_print_command.h"

namespace platform {

std::vector<std::string> windows_print_command(std::string_view file_path) {
  return {"cmd", "/c", "start", "", std::string(file_path)};
}

}  // namespace platform
