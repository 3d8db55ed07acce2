// Telling whether a record still says what its part said when it was read:
// the record read is kept, and the record now is compared with it once what
// it holds only in memory (filled in after reading: loaded pages, font and
// image bytes, a page's identifier and edit marks) is set aside.
#ifndef OFD_DOCUMENT_INTERNAL_SAME_AS_READ_H_
#define OFD_DOCUMENT_INTERNAL_SAME_AS_READ_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ofd/base/bytes_hash.h"
#include "ofd/model/annotation.h"
#include "ofd/model/document.h"
#include "ofd/model/page.h"
#include "ofd/model/resources.h"

namespace ofd {

// Sets aside, while it lives, what a record holds only in memory (filled in
// after reading: loaded pages, font and image bytes), so that comparing the
// record with the record as read compares what its part says.
template <class T>
class MemoryFieldsAside {
 public:
  explicit MemoryFieldsAside(T&) {}
};

template <>
class MemoryFieldsAside<Document> {
 public:
  explicit MemoryFieldsAside(Document& d)
      : d_(d),
        pages_(std::exchange(d.pages.loaded_pages, {})),
        positions_(std::exchange(d.pages.page_positions, {})),
        current_(std::exchange(d.pages.current_index, std::nullopt)),
        annotations_(std::exchange(d.annot_refs, std::nullopt)) {}
  ~MemoryFieldsAside() {
    d_.pages.loaded_pages = std::move(pages_);
    d_.pages.page_positions = std::move(positions_);
    d_.pages.current_index = current_;
    d_.annot_refs = std::move(annotations_);
  }
  MemoryFieldsAside(const MemoryFieldsAside&) = delete;
  MemoryFieldsAside& operator=(const MemoryFieldsAside&) = delete;

 private:
  Document& d_;
  std::vector<Page> pages_;
  std::map<std::string, std::size_t> positions_;
  std::optional<std::size_t> current_;
  std::optional<std::pair<Annotations, std::vector<PageAnnot>>> annotations_;
};

template <>
class MemoryFieldsAside<Page> {
 public:
  explicit MemoryFieldsAside(Page& p)
      : p_(p),
        id_(std::exchange(p.id, {})),
        index_(std::exchange(p.page_index, std::nullopt)),
        revision_(std::exchange(p.revision, Page{}.revision)),
        modified_(std::exchange(p.modified, false)) {}
  ~MemoryFieldsAside() {
    p_.id = std::move(id_);
    p_.page_index = index_;
    p_.revision = revision_;
    p_.modified = modified_;
  }
  MemoryFieldsAside(const MemoryFieldsAside&) = delete;
  MemoryFieldsAside& operator=(const MemoryFieldsAside&) = delete;

 private:
  Page& p_;
  std::string id_;
  std::optional<std::uint32_t> index_;
  std::uint32_t revision_;
  bool modified_;
};

template <>
class MemoryFieldsAside<Res> {
 public:
  explicit MemoryFieldsAside(Res& r) : r_(r) {
    if (r.fonts) {
      for (RFont& f : r.fonts->fonts) {
        fonts_.emplace_back(std::exchange(f.metrics, FontMetrics{}), std::exchange(f.data, std::nullopt));
      }
    }
    if (r.multi_medias) {
      for (MultiMedia& m : r.multi_medias->multi_medias) media_.push_back(std::exchange(m.data, std::nullopt));
    }
  }
  ~MemoryFieldsAside() {
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
      r_.fonts->fonts[i].metrics = std::move(fonts_[i].first);
      r_.fonts->fonts[i].data = std::move(fonts_[i].second);
    }
    for (std::size_t i = 0; i < media_.size(); ++i) r_.multi_medias->multi_medias[i].data = std::move(media_[i]);
  }
  MemoryFieldsAside(const MemoryFieldsAside&) = delete;
  MemoryFieldsAside& operator=(const MemoryFieldsAside&) = delete;

 private:
  Res& r_;
  std::vector<std::pair<FontMetrics, std::optional<std::vector<std::uint8_t>>>> fonts_;
  std::vector<std::optional<std::vector<std::uint8_t>>> media_;
};

// Whether `record` says what `as_read`, the record read from the same part,
// said: compared as records with the memory fields of `record` set aside
// (they are back on return). False where a memory field this does not know
// differs: the caller then compares what the two are written as.
template <class T>
bool same_as_read(T& record, const T& as_read) {
  MemoryFieldsAside<T> aside(record);
  return as_read == record;
}

// What tells a file's bytes (a font, an image) from any others the
// document may come to hold in their place: taken when the open reads them,
// compared when a save decides whether to copy the package's entry. With
// the standard library's string hash, hashing the fonts and images was a
// quarter of an unedited save.
struct BytesFingerprint {
  std::size_t size = 0;
  std::uint64_t hash = 0;
  bool operator==(const BytesFingerprint&) const = default;
};

inline BytesFingerprint fingerprint_of(std::span<const std::uint8_t> bytes) {
  return BytesFingerprint{bytes.size(), hash_bytes(bytes)};
}

}  // namespace ofd

#endif  // OFD_DOCUMENT_INTERNAL_SAME_AS_READ_H_
