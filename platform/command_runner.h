// Running other programs from an argument vector. Every program that the
// platform services start goes through a CommandRunner, never through a
// shell, so no text of ours or of the user's can become shell syntax; tests
// hand the services a recording runner instead of the system one.
#ifndef PLATFORM_COMMAND_RUNNER_H_
#define PLATFORM_COMMAND_RUNNER_H_

#include <string>
#include <vector>

#include "ofd/base/result.h"

namespace platform {

// What a finished program left behind.
struct CommandOutput {
  // The exit code; -1 when the program was ended by a signal.
  int exit_code = 0;
  std::string out;  // captured standard output, as bytes
  std::string err;  // captured standard error, as bytes
};

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;

  // Runs argv[0] (looked up in PATH) with argv[1..] as its arguments, standard
  // input empty, and waits for it. Returns its exit code and output; fails
  // with an Io error when the program cannot be started or argv is empty or
  // holds a NUL byte.
  [[nodiscard]] virtual ofd::Result<CommandOutput> run(const std::vector<std::string>& argv) = 0;

  // Starts argv like run() but does not wait: the program inherits our
  // standard streams and is reaped without our help. Fails as run() does.
  [[nodiscard]] virtual ofd::Status start(const std::vector<std::string>& argv) = 0;
};

// The runner that really starts programs (GLib's process spawning).
CommandRunner& system_command_runner();

}  // namespace platform

#endif  // PLATFORM_COMMAND_RUNNER_H_
