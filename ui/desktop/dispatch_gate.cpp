/*
 * Queues work and drains it in one loop that submit and release both enter, so arrival order holds
 * whichever starts it.
 */
#include "ui/desktop/dispatch_gate.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace ui::desktop {

void DispatchGate::submit(Work work) {
  queue_.push_back(std::move(work));
  pump();
}

void DispatchGate::hold() { ++holds_; }

void DispatchGate::release() {
  if (holds_ == 0) {
    std::fputs("DispatchGate: release without hold\n", stderr);
    std::abort();
  }
  --holds_;
  pump();
}

void DispatchGate::pump() {
  while (holds_ == 0 && depth_ == 0 && !queue_.empty()) {
    // Taken off the queue before it runs, since the work may itself submit more.
    Work work = std::move(queue_.front());
    queue_.pop_front();
    struct Depth {
      int& d;
      explicit Depth(int& depth) : d(depth) { ++d; }
      ~Depth() { --d; }
    } depth(depth_);
    if (work) work();
  }
}

}  // namespace ui::desktop
