/*
 * Worker threads take jobs in submission order from one mutex-guarded queue, sleeping while it is
 * empty.
 */
#include "ui/internal/worker_pool.h"

#include <algorithm>

namespace ui::internal {

WorkerPool::WorkerPool(int threads) {
  // A count of 0 or less still starts one thread, since otherwise queued jobs would never run.
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::submit(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void WorkerPool::run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Empty here implies stopping_.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs unlocked, so a job may itself call submit.
    job();
  }
}

}  // namespace ui::internal
