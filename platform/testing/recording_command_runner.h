// A CommandRunner for tests: records every argument vector it is given and
// answers from a script of canned outputs instead of starting programs.
#ifndef PLATFORM_TESTING_RECORDING_COMMAND_RUNNER_H_
#define PLATFORM_TESTING_RECORDING_COMMAND_RUNNER_H_

#include <functional>
#include <string>
#include <vector>

#include "platform/command_runner.h"

namespace platform::testing {

class RecordingCommandRunner final : public CommandRunner {
 public:
  // Decides the outcome of one run from its argv; the default succeeds with
  // empty output.
  using Answer = std::function<ofd::Result<CommandOutput>(const std::vector<std::string>&)>;

  explicit RecordingCommandRunner(Answer answer = nullptr) : answer_(std::move(answer)) {}

  ofd::Result<CommandOutput> run(const std::vector<std::string>& argv) override {
    runs.push_back(argv);
    if (answer_) return answer_(argv);
    return CommandOutput{};
  }

  ofd::Status start(const std::vector<std::string>& argv) override {
    starts.push_back(argv);
    if (answer_) {
      auto r = answer_(argv);
      if (!r) return std::unexpected(r.error());
    }
    return {};
  }

  std::vector<std::vector<std::string>> runs;
  std::vector<std::vector<std::string>> starts;

 private:
  Answer answer_;
};

}  // namespace platform::testing

#endif  // PLATFORM_TESTING_RECORDING_COMMAND_RUNNER_H_
