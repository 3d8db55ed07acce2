/*
 * Holds the per-component state behind hooks: their slots, contexts and cleanups, and the thread's
 * current scope. A render runs between begin_render and end_render, which rewind the hook cursor
 * and check the count. ScopeGuard saves and restores the current scope, so guards must nest.
 */
#include "ui/internal/scope.h"

#include <string>

#include "ui/internal/fatal.h"

namespace ui::internal {
namespace {
thread_local Scope* tl_scope = nullptr;
}

Scope::Scope(RuntimeCore* runtime, Scope* parent, const char* name)
    : runtime_(runtime), parent_(parent), name_(name), depth_(parent ? parent->depth() + 1 : 0) {}

Scope::~Scope() { dispose(); }

void Scope::begin_render() { cursor_ = 0; }

void Scope::end_render() {
  // The first render fixes the number of hooks; a later one ending with fewer, say 2 of 3, aborts.
  if (!first_render_ && cursor_ != hooks_.size()) {
    fatal(std::string("component ") + demangle(name_) + " called " + std::to_string(cursor_) +
          " hooks, " + std::to_string(hooks_.size()) + " on its first render");
  }
  first_render_ = false;
}

void Scope::hook_order_fault(const HookSlotBase* found, std::type_index wanted) const {
  std::string msg = std::string("hooks of component ") + demangle(name_) + " changed order: hook " +
                    std::to_string(cursor_ + 1) + " is ";
  msg += found ? demangle(found->type.name()) : std::string("new");
  msg += ", asked for " + demangle(wanted.name());
  fatal(msg);
}

void Scope::set_context(std::type_index type, std::shared_ptr<void> value) {
  contexts_[type] = std::move(value);
}

// The nearest scope wins, so an inner context hides an outer one of the same type.
std::shared_ptr<void> Scope::find_context(std::type_index type) const {
  for (const Scope* s = this; s != nullptr; s = s->parent_) {
    auto it = s->contexts_.find(type);
    if (it != s->contexts_.end()) return it->second;
  }
  return nullptr;
}

void Scope::dispose() {
  if (life_ == nullptr) return;
  // Expiring the life token first makes a second call, such as the destructor's, return at once.
  // Cleanups then run newest first, while hooks and contexts still exist.
  life_.reset();
  while (!cleanups_.empty()) {
    auto fn = std::move(cleanups_.back());
    cleanups_.pop_back();
    fn();
  }
  hooks_.clear();
  contexts_.clear();
}

Scope* current_scope() { return tl_scope; }

Scope& require_scope(const char* what) {
  if (tl_scope == nullptr) {
    fatal(std::string(what) + " called outside a component render, handler, effect or task");
  }
  return *tl_scope;
}

ScopeGuard::ScopeGuard(Scope* s) : saved_(tl_scope) { tl_scope = s; }
ScopeGuard::~ScopeGuard() { tl_scope = saved_; }

}  // namespace ui::internal
