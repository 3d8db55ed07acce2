/*
 * Both hooks work through a slot in the current scope: the first render fills it and registers a
 * cleanup, and later renders find it filled.
 */
#include "ui/hooks.h"

namespace ui {

void use_effect(std::function<void()> fn) {
  internal::Scope& scope = internal::require_scope("use_effect");
  bool created = false;
  auto& node = scope.next_hook<std::shared_ptr<internal::EffectNode>>([&] {
    created = true;
    auto e = std::make_shared<internal::EffectNode>(scope.runtime(), &scope, std::move(fn));
    // Weak, so the cleanup does not itself keep the node alive.
    std::weak_ptr<internal::EffectNode> weak = e;
    scope.add_cleanup([weak] {
      if (auto n = weak.lock()) {
        n->disposed = true;
        n->unlink_all();
      }
    });
    return e;
  });
  if (created) {
    node->mark_dirty();  // first run after this render's edits are sent
  } else {
    node->fn = std::move(fn);
  }
}

void on_cleanup(std::function<void()> fn) {
  internal::Scope& scope = internal::require_scope("on_cleanup");
  // The bool only occupies a hook slot; closures passed on later renders are dropped.
  scope.next_hook<bool>([&] {
    scope.add_cleanup(std::move(fn));
    return true;
  });
}

}  // namespace ui
