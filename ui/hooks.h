// Hooks: the per-component state a render function asks for.
//
// Every hook must be called in the same order on every render of a
// component (a changed order stops the program with a message); each call
// returns the same object for the component's life.
//
//   Node Counter(const CounterProps& p) {
//     auto count = ui::use_signal(p.start);
//     auto doubled = ui::use_memo<int>([count] { return count.get() * 2; });
//     ui::use_effect([doubled] { std::printf("%d\n", doubled.get()); });
//     auto& app = ui::use_context<AppState>();
//     ...
//   }
#ifndef UI_HOOKS_H_
#define UI_HOOKS_H_

#include <functional>
#include <memory>
#include <typeindex>
#include <utility>

#include "ui/callback.h"
#include "ui/internal/core.h"
#include "ui/internal/fatal.h"
#include "ui/internal/scope.h"
#include "ui/signal.h"

namespace ui {

// A signal owned by the current component, created with `initial` on the
// first render. It dies with the component.
template <class T>
Signal<T> use_signal(T initial) {
  internal::Scope& scope = internal::require_scope("use_signal");
  return scope.next_hook<Signal<T>>([&] {
    auto s = Signal<T>::standalone(std::move(initial));
    scope.add_cleanup([s] { s.kill(); });
    return s;
  });
}

// Same, with the initial value made by `init()` on the first render only.
template <class T, class F>
Signal<T> use_signal_with(F&& init) {
  internal::Scope& scope = internal::require_scope("use_signal_with");
  return scope.next_hook<Signal<T>>([&] {
    auto s = Signal<T>::standalone(std::forward<F>(init)());
    scope.add_cleanup([s] { s.kill(); });
    return s;
  });
}

// A memo owned by the current component. `fn` is taken on the first render
// (it should read what it depends on through signals and memos).
template <class T>
Memo<T> use_memo(std::function<T()> fn) {
  internal::Scope& scope = internal::require_scope("use_memo");
  auto& node = scope.next_hook<std::shared_ptr<internal::MemoNode<T>>>([&] {
    auto n = std::make_shared<internal::MemoNode<T>>(std::move(fn));
    internal::RuntimeCore* rt = scope.runtime();
    n->on_schedule = [rt](internal::MemoNode<T>* self) { rt->queue_memo(self->weak_from_this()); };
    std::weak_ptr<internal::MemoNode<T>> weak = n;
    scope.add_cleanup([weak] {
      if (auto m = weak.lock()) {
        m->on_schedule = nullptr;
        m->unlink_all();
      }
    });
    return n;
  });
  return Memo<T>(node);
}

// An effect owned by the current component: runs after the render's edits
// are sent, and again after every update in which something it read
// changed. Later renders replace its function with the newest closure
// without running it.
void use_effect(std::function<void()> fn);

// Runs `fn` when the current component is unmounted.
void on_cleanup(std::function<void()> fn);

// Provides `value` to the current component and everything below it; the
// value given on the first render is kept.
template <class T>
T& provide_context(T value) {
  internal::Scope& scope = internal::require_scope("provide_context");
  auto& slot = scope.next_hook<std::shared_ptr<T>>([&] {
    auto p = std::make_shared<T>(std::move(value));
    scope.set_context(typeid(T), p);
    return p;
  });
  return *slot;
}

// The nearest context of type T, or null when none is provided.
template <class T>
T* try_use_context() {
  internal::Scope& scope = internal::require_scope("use_context");
  auto p = scope.find_context(typeid(T));
  return static_cast<T*>(p.get());
}

// The nearest context of type T; a missing context stops the program with
// "missing context <T> in component <name>".
template <class T>
T& use_context() {
  T* p = try_use_context<T>();
  if (p == nullptr) {
    internal::fatal("missing context " + internal::type_name(typeid(T)) + " in component " +
                    internal::demangle(internal::require_scope("use_context").name()));
  }
  return *p;
}

// One Callback for the component's life that always calls the newest `fn`.
template <class... Args, class F>
Callback<Args...> use_callback(F&& fn) {
  internal::Scope& scope = internal::require_scope("use_callback");
  auto& cb = scope.next_hook<Callback<Args...>>(
      [] { return Callback<Args...>(std::function<void(Args...)>()); });
  cb.replace(std::function<void(Args...)>(std::forward<F>(fn)));
  return cb;
}

// A plain value kept for the component's life (not reactive).
template <class T, class F>
T& use_hook(F&& init) {
  internal::Scope& scope = internal::require_scope("use_hook");
  return scope.next_hook<T>(std::forward<F>(init));
}

}  // namespace ui

#endif  // UI_HOOKS_H_
