/*
 * Keeps the links between sources and computations, using a per-thread pointer to the computation
 * now running. Tracking sets that pointer, track() links whatever is read to it, and notify()
 * marks the linked computations dirty. Links are raw pointers held on both sides, so each
 * destructor removes itself from the other side.
 */
#include "ui/internal/graph.h"

#include <algorithm>

namespace ui::internal {
namespace {
thread_local Computation* tl_observer = nullptr;

template <class T>
void erase_one(std::vector<T*>& v, T* item) {
  auto it = std::find(v.begin(), v.end(), item);
  if (it != v.end()) {
    *it = v.back();
    v.pop_back();
  }
}
}  // namespace

Source::~Source() {
  for (Computation* c : observers_) erase_one(c->sources_, static_cast<Source*>(this));
}

void Source::track() {
  Computation* c = tl_observer;
  if (c == nullptr) return;
  // Repeated reads link once, which lets erase_one remove just one entry.
  if (std::find(c->sources_.begin(), c->sources_.end(), this) != c->sources_.end()) return;
  c->sources_.push_back(this);
  observers_.push_back(c);
  c->height_ = std::max(c->height_, source_height() + 1);
}

void Source::notify() {
  // A dirty mark may relink nothing now, but copy: schedule() may run code.
  std::vector<Computation*> observers = observers_;
  for (Computation* c : observers) c->mark_dirty();
}

Computation::~Computation() { unlink_all(); }

void Computation::mark_dirty() {
  if (dirty_) return;
  // Set before schedule(), so further writes do not queue it again until the flag is cleared.
  dirty_ = true;
  schedule();
}

void Computation::unlink_all() {
  for (Source* s : sources_) erase_one(s->observers_, this);
  sources_.clear();
  height_ = 0;
}

Computation* current_observer() { return tl_observer; }

Tracking::Tracking(Computation* c) : saved_(tl_observer) {
  c->unlink_all();
  tl_observer = c;
}
Tracking::~Tracking() { tl_observer = saved_; }

Untracked::Untracked() : saved_(tl_observer) { tl_observer = nullptr; }
Untracked::~Untracked() { tl_observer = saved_; }

}  // namespace ui::internal
