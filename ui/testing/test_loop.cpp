/*
 * Keeps posted functions in one list and runs the one with the earliest due time first, ties in
 * posting order. Posting and picking take the same mutex. Posting also wakes wait_for_post, which
 * runs nothing itself.
 */
#include "ui/testing/test_loop.h"

#include <algorithm>

namespace ui::testing {

void TestLoop::post(std::function<void()> fn) { post_after(std::chrono::milliseconds(0), std::move(fn)); }

void TestLoop::post_after(std::chrono::milliseconds delay, std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    items_.push_back({now_ + delay, next_order_++, std::move(fn)});
  }
  posted_.notify_all();
}

bool TestLoop::run_one_due() {
  std::function<void()> fn;
  {
    std::lock_guard lock(mutex_);
    auto it = std::min_element(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (it == items_.end() || it->due > now_) return false;
    fn = std::move(it->fn);
    items_.erase(it);
  }
  // Called outside the lock, since the function may post and would otherwise lock the mutex twice.
  fn();
  return true;
}

int TestLoop::run_until_idle() {
  int n = 0;
  while (run_one_due()) ++n;
  return n;
}

void TestLoop::advance(std::chrono::milliseconds by) {
  const auto end = now_ + by;
  // Steps from one due time to the next: advancing 100 from 0, work due at 30 that posts again
  // after 20 runs at 30 and 50.
  for (;;) {
    run_until_idle();
    std::chrono::milliseconds next = end;
    {
      std::lock_guard lock(mutex_);
      for (const Item& i : items_) next = std::min(next, i.due);
    }
    if (next > now_) now_ = std::min(next, end);
    if (now_ >= end) break;
  }
  run_until_idle();
}

bool TestLoop::wait_for_post(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return posted_.wait_for(lock, timeout, [this] {
    return std::any_of(items_.begin(), items_.end(), [this](const Item& i) { return i.due <= now_; });
  });
}

size_t TestLoop::pending() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

}  // namespace ui::testing
