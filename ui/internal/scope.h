// Scope: the owner of one mounted component's hooks, contexts and cleanups.
//
// Hooks are kept in call order for the component's life; the n-th hook call
// of every render gets the n-th slot. Disposal runs the cleanups in reverse
// order (signals die, memos and effects unlink, tasks are dropped) and ends
// the scope's life token, which pending tasks and timers check before they
// run.
#ifndef UI_INTERNAL_SCOPE_H_
#define UI_INTERNAL_SCOPE_H_

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace ui::internal {

class RuntimeCore;

struct HookSlotBase {
  explicit HookSlotBase(std::type_index t) : type(t) {}
  virtual ~HookSlotBase() = default;
  std::type_index type;
};

template <class T>
struct HookSlot : HookSlotBase {
  template <class... A>
  explicit HookSlot(A&&... args) : HookSlotBase(typeid(T)), value(std::forward<A>(args)...) {}
  T value;
};

class Scope {
 public:
  Scope(RuntimeCore* runtime, Scope* parent, const char* name);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  RuntimeCore* runtime() const { return runtime_; }
  Scope* parent() const { return parent_; }
  const char* name() const { return name_; }
  int depth() const { return depth_; }
  bool disposed() const { return life_ == nullptr; }
  std::weak_ptr<void> life() const { return life_; }

  // Called around each render: resets the hook cursor / checks the count.
  void begin_render();
  void end_render();

  // The slot of the next hook, created by `make` on the first render.
  template <class T, class Make>
  T& next_hook(Make&& make);

  void add_cleanup(std::function<void()> fn) { cleanups_.push_back(std::move(fn)); }
  void set_context(std::type_index type, std::shared_ptr<void> value);
  // The nearest context of `type` from this scope up, or null.
  std::shared_ptr<void> find_context(std::type_index type) const;

  // Runs the cleanups (last first) and ends the life token. Idempotent.
  void dispose();

 private:
  [[noreturn]] void hook_order_fault(const HookSlotBase* found, std::type_index wanted) const;

  RuntimeCore* runtime_;
  Scope* parent_;
  const char* name_;
  int depth_;
  std::vector<std::unique_ptr<HookSlotBase>> hooks_;
  size_t cursor_ = 0;
  bool first_render_ = true;
  std::unordered_map<std::type_index, std::shared_ptr<void>> contexts_;
  std::vector<std::function<void()>> cleanups_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

template <class T, class Make>
T& Scope::next_hook(Make&& make) {
  if (cursor_ < hooks_.size()) {
    HookSlotBase* slot = hooks_[cursor_].get();
    if (slot->type != std::type_index(typeid(T))) hook_order_fault(slot, typeid(T));
    ++cursor_;
    return static_cast<HookSlot<T>*>(slot)->value;
  }
  if (!first_render_) hook_order_fault(nullptr, typeid(T));
  auto slot = std::make_unique<HookSlot<T>>(make());
  T& value = slot->value;
  hooks_.push_back(std::move(slot));
  ++cursor_;
  return value;
}

// The scope whose component is rendering, or whose handler, effect or task
// is running; null elsewhere.
Scope* current_scope();
// current_scope(), or stops the program naming `what` when there is none.
Scope& require_scope(const char* what);

class ScopeGuard {
 public:
  explicit ScopeGuard(Scope* s);
  ~ScopeGuard();
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;

 private:
  Scope* saved_;
};

}  // namespace ui::internal

#endif  // UI_INTERNAL_SCOPE_H_
