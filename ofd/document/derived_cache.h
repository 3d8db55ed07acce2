// DerivedCache: values that code outside the document makes from its
// resources (prepared images, shared font bytes) and keeps for the
// document's lifetime, so that every page and every re-render uses them
// instead of making them again. It is bounded by the number of entries and
// by the bytes they weigh; the entry used longest ago goes first. A value
// given out stays valid for whoever holds it after it leaves the cache.
//
// The document does not know what is stored: keys and values belong to the
// code that stores them. Copying a document gives the copy an empty cache
// with the same bounds, since the two may change apart.
#ifndef OFD_DOCUMENT_DERIVED_CACHE_H_
#define OFD_DOCUMENT_DERIVED_CACHE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ofd {

class DerivedCache {
 public:
  // The bytes held when nothing else is said: well above what the images of
  // a real document need, well below what would strain a desktop machine.
  static constexpr std::size_t kDefaultMaxBytes = std::size_t{256} << 20;
  static constexpr std::size_t kDefaultMaxEntries = 100;

  DerivedCache() = default;
  DerivedCache(const DerivedCache& other);
  DerivedCache& operator=(const DerivedCache& other);
  DerivedCache(DerivedCache&& other) noexcept;
  DerivedCache& operator=(DerivedCache&& other) noexcept;

  // The weight of a value in bytes, asked again whenever the bound is
  // checked: a value may grow as forms of it are made on use.
  using Weigh = std::function<std::size_t()>;

  // Returns the value under `key` (marking it most recently used), or null.
  std::shared_ptr<const void> find(const std::string& key) const;

  // Stores `value` under `key` as the most recently used entry (replacing
  // an earlier one), then drops the entries used longest ago while there
  // are more than the entry bound or they weigh more than the byte bound;
  // the entry just stored always stays.
  void put(const std::string& key, std::shared_ptr<const void> value, Weigh weigh) const;

  // Sets the bounds (0 entries counts as 1) and applies them at once.
  void set_bounds(std::size_t max_entries, std::size_t max_bytes) const;

  std::size_t size() const;
  std::size_t weight() const;
  void clear() const;

 private:
  struct Entry {
    std::string key;
    std::shared_ptr<const void> value;
    Weigh weigh;
  };
  void trim_locked() const;

  mutable std::mutex mutex_;
  mutable std::size_t max_entries_ = kDefaultMaxEntries;
  mutable std::size_t max_bytes_ = kDefaultMaxBytes;
  mutable std::list<Entry> order_;  // most recently used first
  mutable std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace ofd

#endif  // OFD_DOCUMENT_DERIVED_CACHE_H_
