// DispatchGate: the door every page event and loop wake-up of the desktop
// host passes through. It runs one piece of work at a time, in arrival
// order. Work that arrives while other work is still running (a handler
// that opened a modal dialog spins a nested main loop, which would otherwise
// deliver the next click into the middle of the first handler) or while a
// modal dialog is held open waits in a queue until the gate is free again.
#ifndef UI_DESKTOP_DISPATCH_GATE_H_
#define UI_DESKTOP_DISPATCH_GATE_H_

#include <cstddef>
#include <deque>
#include <functional>

namespace ui::desktop {

class DispatchGate {
 public:
  using Work = std::function<void()>;

  // Runs `work` now when the gate is free and nothing waits before it;
  // otherwise queues it behind the waiting work.
  void submit(Work work);

  // While at least one hold is in place, work waits (a modal dialog is
  // open). release() of the last hold runs what waited, unless it is called
  // from inside running work, in which case the outer run drains the queue.
  void hold();
  void release();

  bool held() const { return holds_ > 0; }
  bool running() const { return depth_ > 0; }
  std::size_t waiting() const { return queue_.size(); }

 private:
  void pump();

  int holds_ = 0;
  int depth_ = 0;
  std::deque<Work> queue_;
};

// Holds a gate for the lifetime of the object (a modal dialog's lifetime).
class GateHold {
 public:
  explicit GateHold(DispatchGate& gate) : gate_(&gate) { gate_->hold(); }
  GateHold(const GateHold&) = delete;
  GateHold& operator=(const GateHold&) = delete;
  ~GateHold() { gate_->release(); }

 private:
  DispatchGate* gate_;
};

}  // namespace ui::desktop

#endif  // UI_DESKTOP_DISPATCH_GATE_H_
