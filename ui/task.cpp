/*
 * Ties deferred steps, timers and file reads to the scope current at the call, and passes both to
 * that scope's runtime.
 */
#include "ui/task.h"

namespace ui {

void spawn(std::function<void()> step) {
  internal::Scope& scope = internal::require_scope("spawn");
  scope.runtime()->post_step(&scope, std::move(step));
}

Timer set_timeout(std::chrono::milliseconds delay, std::function<void()> step) {
  internal::Scope& scope = internal::require_scope("set_timeout");
  // Shared with the returned Timer, so cancel() can still reach the flag after this call; merely
  // dropping the Timer leaves it false.
  auto cancelled = std::make_shared<bool>(false);
  scope.runtime()->post_step_after(&scope, delay, std::move(step), cancelled);
  return Timer(cancelled);
}

void read_event_file(const Event& event, std::uint32_t index,
                     std::function<void(std::optional<std::string>)> done) {
  internal::Scope& scope = internal::require_scope("read_event_file");
  // An empty list is covered too: index 0 is not below size 0.
  if (index >= event.data.files.size() || event.data.files_token == 0) {
    // Nothing chosen (a cancelled dialog): answer on the loop, like a read.
    scope.runtime()->post_step(&scope, [done = std::move(done)] { done(std::nullopt); });
    return;
  }
  scope.runtime()->read_file(&scope, event.target, event.data.files_token, index,
                             std::move(done));
}

}  // namespace ui
