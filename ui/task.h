// Tasks: work that runs later, on the UI thread or on the worker pool.
//
// Every task belongs to the component (scope) that started it and is
// dropped when that component is gone. Each step runs like a handler:
// reads do not subscribe, and re-renders follow the step.
#ifndef UI_TASK_H_
#define UI_TASK_H_

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ui/event.h"
#include "ui/internal/core.h"

namespace ui {

// Runs `step` on the UI thread after the current handler, render or task.
void spawn(std::function<void()> step);

// Runs `work` on a worker thread, then `done(result)` on the UI thread.
// `work` must not touch signals or other UI state.
template <class R>
void spawn_blocking(std::function<R()> work, std::function<void(R)> done) {
  internal::Scope& scope = internal::require_scope("spawn_blocking");
  internal::RuntimeCore* rt = scope.runtime();
  std::weak_ptr<void> rt_life = rt->life();
  std::weak_ptr<void> owner = scope.life();
  internal::Scope* sp = &scope;
  EventLoop* loop = &rt->loop();
  rt->pool().submit([=, work = std::move(work), done = std::move(done)]() mutable {
    auto result = std::make_shared<R>(work());
    loop->post([=] {
      if (rt_life.expired() || owner.expired()) return;
      rt->run_step(sp, [&] { done(std::move(*result)); });
    });
  });
}

// Same for work without a result.
inline void spawn_blocking(std::function<void()> work, std::function<void()> done) {
  spawn_blocking<bool>([work = std::move(work)] { work(); return true; },
                       [done = std::move(done)](bool) { done(); });
}

// A pending timer; cancel() stops it if it has not fired yet.
class Timer {
 public:
  Timer() = default;
  explicit Timer(std::shared_ptr<bool> cancelled) : cancelled_(std::move(cancelled)) {}
  void cancel() const {
    if (cancelled_) *cancelled_ = true;
  }

 private:
  std::shared_ptr<bool> cancelled_;
};

// Runs `step` on the UI thread once `delay` has passed.
Timer set_timeout(std::chrono::milliseconds delay, std::function<void()> step);

// Reads file `index` of the files chosen in the change event `event` of a
// file input; `done` gets the bytes, or nullopt when there is no such file or
// the read failed. The page then resets the input so that the same file can
// be chosen again.
void read_event_file(const Event& event, std::uint32_t index,
                     std::function<void(std::optional<std::string>)> done);

}  // namespace ui

#endif  // UI_TASK_H_
