// The reactive graph: sources (signals, memos) and the computations that
// read them (component renders, memos, effects), linked both ways.
//
// A read inside a running computation links the source to it; a write marks
// every linked computation dirty, which hands it to the scheduler. Links are
// dropped before each run, so a computation depends only on what its last
// run read. A computation's height is one more than the highest source it
// read; memos recompute in height order so a diamond evaluates each node
// once.
#ifndef UI_INTERNAL_GRAPH_H_
#define UI_INTERNAL_GRAPH_H_

#include <memory>
#include <vector>

namespace ui::internal {

class Computation;

class Source {
 public:
  Source() = default;
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  virtual ~Source();

  virtual int source_height() const { return 0; }
  // Links the running computation, if any, to this source.
  void track();
  // Marks every linked computation dirty.
  void notify();

 private:
  friend class Computation;
  std::vector<Computation*> observers_;
};

class Computation : public std::enable_shared_from_this<Computation> {
 public:
  Computation() = default;
  Computation(const Computation&) = delete;
  Computation& operator=(const Computation&) = delete;
  virtual ~Computation();

  bool dirty() const { return dirty_; }
  void set_dirty(bool d) { dirty_ = d; }
  int height() const { return height_; }
  // Marks dirty and schedules, unless already dirty.
  void mark_dirty();
  // Drops every link to a source.
  void unlink_all();
  // Brings a dirty memo up to date (the scheduler calls it in height
  // order); other computations are run by their owners.
  virtual void refresh() {}

 protected:
  virtual void schedule() = 0;

 private:
  friend class Source;
  std::vector<Source*> sources_;
  bool dirty_ = false;
  int height_ = 0;
};

// The computation whose reads are being tracked, or null (handlers, tasks).
Computation* current_observer();

// Runs a computation's body: drops its old links and tracks reads into it.
class Tracking {
 public:
  explicit Tracking(Computation* c);
  ~Tracking();
  Tracking(const Tracking&) = delete;
  Tracking& operator=(const Tracking&) = delete;

 private:
  Computation* saved_;
};

// Suspends tracking (reads inside do not subscribe).
class Untracked {
 public:
  Untracked();
  ~Untracked();
  Untracked(const Untracked&) = delete;
  Untracked& operator=(const Untracked&) = delete;

 private:
  Computation* saved_;
};

}  // namespace ui::internal

#endif  // UI_INTERNAL_GRAPH_H_
