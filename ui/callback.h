// Callback<Args...>: a handler passed down in props, compared by identity.
//
// use_callback gives a component one Callback for its whole life; every
// render replaces the function it calls with the newest closure, so props
// holding it stay equal and children are not re-rendered for it.
#ifndef UI_CALLBACK_H_
#define UI_CALLBACK_H_

#include <functional>
#include <memory>
#include <utility>

namespace ui {

template <class... Args>
class Callback {
 public:
  Callback() = default;
  // A callback with a new identity.
  explicit Callback(std::function<void(Args...)> fn)
      : fn_(std::make_shared<std::function<void(Args...)>>(std::move(fn))) {}

  // Calls the function; an empty callback does nothing.
  void operator()(Args... args) const {
    if (fn_ && *fn_) {
      auto fn = *fn_;  // the call may replace the stored function
      fn(std::forward<Args>(args)...);
    }
  }
  explicit operator bool() const { return fn_ != nullptr; }
  void replace(std::function<void(Args...)> fn) const { *fn_ = std::move(fn); }

  friend bool operator==(const Callback& a, const Callback& b) { return a.fn_ == b.fn_; }

 private:
  std::shared_ptr<std::function<void(Args...)>> fn_;
};

}  // namespace ui

#endif  // UI_CALLBACK_H_
