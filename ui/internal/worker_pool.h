// A small pool of threads for blocking work (file reads, rendering) so that
// the UI thread never waits on it; results go back through the event loop.
#ifndef UI_INTERNAL_WORKER_POOL_H_
#define UI_INTERNAL_WORKER_POOL_H_

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ui::internal {

class WorkerPool {
 public:
  explicit WorkerPool(int threads);
  // Finishes the jobs already queued, then joins the threads.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void submit(std::function<void()> job);

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace ui::internal

#endif  // UI_INTERNAL_WORKER_POOL_H_
