/*
 * Holds the entries in a list ordered by use and, in a hash map, each key's position in that list,
 * so the two must change together under the mutex. A hit moves to the front, a stored value enters
 * there, and trim_locked drops from the back. The weigh functions run with the mutex held, so one
 * that calls back into the same cache would deadlock.
 */
#include "ofd/document/derived_cache.h"

#include <utility>

namespace ofd {

DerivedCache::DerivedCache(const DerivedCache& other) {
  std::lock_guard lock(other.mutex_);
  max_entries_ = other.max_entries_;
  max_bytes_ = other.max_bytes_;
}

DerivedCache& DerivedCache::operator=(const DerivedCache& other) {
  if (this == &other) return *this;
  std::size_t entries = 0, bytes = 0;
  {
    // The other cache's lock is released before this one's is taken, so two threads assigning in
    // opposite directions cannot deadlock.
    std::lock_guard lock(other.mutex_);
    entries = other.max_entries_;
    bytes = other.max_bytes_;
  }
  std::lock_guard lock(mutex_);
  max_entries_ = entries;
  max_bytes_ = bytes;
  order_.clear();
  index_.clear();
  return *this;
}

DerivedCache::DerivedCache(DerivedCache&& other) noexcept { *this = std::move(other); }

DerivedCache& DerivedCache::operator=(DerivedCache&& other) noexcept {
  if (this == &other) return *this;
  std::scoped_lock lock(mutex_, other.mutex_);
  max_entries_ = other.max_entries_;
  max_bytes_ = other.max_bytes_;
  // Moving a list keeps its iterators valid, so the moved index still points at the right entries.
  order_ = std::move(other.order_);
  index_ = std::move(other.index_);
  other.order_.clear();
  other.index_.clear();
  return *this;
}

std::shared_ptr<const void> DerivedCache::find(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  order_.splice(order_.begin(), order_, it->second);
  return it->second->value;
}

void DerivedCache::put(const std::string& key, std::shared_ptr<const void> value, Weigh weigh) const {
  std::lock_guard lock(mutex_);
  if (auto it = index_.find(key); it != index_.end()) {
    order_.erase(it->second);
    index_.erase(it);
  }
  order_.push_front(Entry{key, std::move(value), std::move(weigh)});
  index_.emplace(key, order_.begin());
  trim_locked();
}

void DerivedCache::set_bounds(std::size_t max_entries, std::size_t max_bytes) const {
  std::lock_guard lock(mutex_);
  max_entries_ = max_entries == 0 ? 1 : max_entries;
  max_bytes_ = max_bytes;
  trim_locked();
}

// The caller must hold the mutex. With three entries of 100 bytes and a bound of 250, the sum 300
// drops one entry and stops at 200.
void DerivedCache::trim_locked() const {
  std::size_t bytes = 0;
  for (const Entry& e : order_) bytes += e.weigh ? e.weigh() : 0;
  while (order_.size() > 1 && (order_.size() > max_entries_ || bytes > max_bytes_)) {
    const Entry& last = order_.back();
    const std::size_t w = last.weigh ? last.weigh() : 0;
    bytes = w > bytes ? 0 : bytes - w;  // a weight may have grown since the sum
    // The key is read from the list node, so the index entry has to go before the node does.
    index_.erase(last.key);
    order_.pop_back();
  }
}

std::size_t DerivedCache::size() const {
  std::lock_guard lock(mutex_);
  return order_.size();
}

std::size_t DerivedCache::weight() const {
  std::lock_guard lock(mutex_);
  std::size_t bytes = 0;
  for (const Entry& e : order_) bytes += e.weigh ? e.weigh() : 0;
  return bytes;
}

void DerivedCache::clear() const {
  std::lock_guard lock(mutex_);
  order_.clear();
  index_.clear();
}

}  // namespace ofd
