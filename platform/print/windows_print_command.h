// The Windows form of handing a print file to the system: the command
// interpreter's `start`. Only the Windows build runs it; here it is built
// and checked as an argument vector.
#ifndef PLATFORM_PRINT_WINDOWS_PRINT_COMMAND_H_
#define PLATFORM_PRINT_WINDOWS_PRINT_COMMAND_H_

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// "cmd", "/c", "start", "" and the file path (UTF-8). The empty argument is
// start's window title: without it a path that needs quoting (one with a
// space) would be taken for the title and never opened.
std::vector<std::string> windows_print_command(std::string_view file_path);

}  // namespace platform

#endif  // PLATFORM_PRINT_WINDOWS_PRINT_COMMAND_H_
