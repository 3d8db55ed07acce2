/*
 * Keeps one close question per CloseRequests in a slot that its copies share. The hook stores a
 * closure there for the calling component, and allow_close() runs it. That closure finds the
 * newest guard through a weak reference, since every render replaces the function in the shared
 * holder.
 */
#include "ui/close_guard.h"

#include <utility>

#include "ui/hooks.h"

namespace ui {

struct CloseRequests::Slot {
  std::function<bool()> ask;          // empty: no guard
  const internal::Scope* owner = nullptr;  // the component whose guard it is
};

CloseRequests::CloseRequests() : slot_(std::make_shared<Slot>()) {}

bool CloseRequests::allow_close() const {
  // A copy: the guard may unmount its own component while it runs.
  std::function<bool()> ask = slot_->ask;
  return !ask || ask();
}

void use_close_guard(std::function<bool()> guard) {
  internal::Scope& scope = internal::require_scope("use_close_guard");
  CloseRequests* requests = try_use_context<CloseRequests>();
  auto& current = scope.next_hook<std::shared_ptr<std::function<bool()>>>([&] {
    auto held = std::make_shared<std::function<bool()>>();
    if (requests == nullptr) return held;
    std::shared_ptr<CloseRequests::Slot> slot = requests->slot_;
    internal::RuntimeCore* runtime = scope.runtime();
    internal::Scope* owner = &scope;
    std::weak_ptr<void> runtime_life = runtime->life();
    std::weak_ptr<void> owner_life = scope.life();
    std::weak_ptr<std::function<bool()>> weak = held;
    slot->owner = owner;
    slot->ask = [=] {
      auto fn = weak.lock();
      // The two lives are tested before the raw runtime and owner pointers are used; once either
      // is over, nothing holds the window.
      if (!fn || !*fn || runtime_life.expired() || owner_life.expired()) return true;
      bool allowed = true;
      runtime->run_step(owner, [&] { allowed = (*fn)(); });
      return allowed;
    };
    scope.add_cleanup([slot, owner] {
      // If A and then B registered, A's cleanup finds B as owner and leaves B's question in place.
      if (slot->owner != owner) return;
      slot->ask = nullptr;
      slot->owner = nullptr;
    });
    return held;
  });
  *current = std::move(guard);
}

}  // namespace ui
