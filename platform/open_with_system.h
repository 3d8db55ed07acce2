// Handing a web address or a file to the desktop, which opens it with the
// user's default program for it.
#ifndef PLATFORM_OPEN_WITH_SYSTEM_H_
#define PLATFORM_OPEN_WITH_SYSTEM_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/command_runner.h"

namespace platform {

// The argument vector that opens `target` with the desktop: `xdg-open` and
// one argument. A target with a URI scheme ("https:", "mailto:", "file:")
// is passed as it is; anything else is a local path (native bytes), made
// absolute and turned into a file URI, so that no target can be read as an
// option of xdg-open.
std::vector<std::string> open_command(std::string_view target);

// Starts the default program for `target` without waiting for it. When the
// opener cannot be started, prints "Failed to open URL: {}" with the reason
// to standard error; what the opener does afterwards is not observed.
void open_url(std::string_view target, CommandRunner& runner = system_command_runner());

}  // namespace platform

#endif  // PLATFORM_OPEN_WITH_SYSTEM_H_
