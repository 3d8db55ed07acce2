// A small least-recently-used map for the renderer's prepared images: a
// lookup refreshes an entry, an insertion past the capacity drops the entry
// that was used longest ago.
#ifndef OFD_RENDER_INTERNAL_LRU_CACHE_H_
#define OFD_RENDER_INTERNAL_LRU_CACHE_H_

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace ofd::internal {

template <class Value>
class LruCache {
 public:
  // A capacity of 0 is taken as 1: the entry just inserted always stays.
  explicit LruCache(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

  // Returns the entry under `key` and marks it most recently used; null when
  // there is none.
  Value* find(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->second;
  }

  // Stores `value` under `key` as the most recently used entry, replacing an
  // earlier one, and returns it.
  Value& put(const std::string& key, Value value) {
    if (auto it = index_.find(key); it != index_.end()) {
      it->second->second = std::move(value);
      order_.splice(order_.begin(), order_, it->second);
      return it->second->second;
    }
    if (order_.size() >= capacity_) {
      index_.erase(order_.back().first);
      order_.pop_back();
    }
    order_.emplace_front(key, std::move(value));
    index_.emplace(key, order_.begin());
    return order_.front().second;
  }

  std::size_t size() const { return order_.size(); }
  std::size_t capacity() const { return capacity_; }

 private:
  using Entry = std::pair<std::string, Value>;
  std::size_t capacity_;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
};

}  // namespace ofd::internal

#endif  // OFD_RENDER_INTERNAL_LRU_CACHE_H_
