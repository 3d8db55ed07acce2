// TestLoop: an EventLoop with a queue and a virtual clock, for tests.
//
// Nothing runs until the test asks: run_until_idle() runs every function
// that is due (and what they post), advance() moves the clock and runs what
// becomes due on the way, in due-time order.
#ifndef UI_TESTING_TEST_LOOP_H_
#define UI_TESTING_TEST_LOOP_H_

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "ui/host.h"

namespace ui::testing {

class TestLoop : public EventLoop {
 public:
  void post(std::function<void()> fn) override;
  void post_after(std::chrono::milliseconds delay, std::function<void()> fn) override;

  // Runs everything due now, including what those functions post; returns
  // how many ran.
  int run_until_idle();
  // Moves the clock forward by `by`, running what becomes due in order.
  void advance(std::chrono::milliseconds by);
  // Waits (really) until a function has been posted from another thread,
  // or `timeout` passes; returns whether one arrived.
  bool wait_for_post(std::chrono::milliseconds timeout);
  std::chrono::milliseconds now() const { return now_; }
  size_t pending() const;

 private:
  struct Item {
    std::chrono::milliseconds due;
    std::uint64_t order;
    std::function<void()> fn;
  };
  bool run_one_due();

  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::vector<Item> items_;
  std::uint64_t next_order_ = 0;
  std::chrono::milliseconds now_{0};
};

}  // namespace ui::testing

#endif  // UI_TESTING_TEST_LOOP_H_
