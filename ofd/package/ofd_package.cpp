#include "ofd/package/ofd_package.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "ofd/package/internal/utf8.h"
#include "ofd/package/package_path.h"

namespace ofd {
namespace {

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

// One entry: where it is in the archive, and its bytes once read through
// read_bytes (behind a pointer, so that they stay where they are while
// other entries are added).
struct OfdPackage::Store {
  std::optional<ZipArchive> archive;
  struct Slot {
    std::optional<std::size_t> index;  // in `archive`
    std::unique_ptr<const std::vector<std::uint8_t>> bytes;
  };
  std::unordered_map<std::string, Slot> entries;
  // ASCII-lower-cased entry name to the entry name; empty when two entries
  // fold to the same name.
  std::unordered_map<std::string, std::string> folded_names;
  std::mutex mutex;  // guards Slot::bytes
  // The root folder with "/" (empty for a package at the top), and for
  // each archive index whether an entry's name finds that one (an entry
  // whose name a later one repeats, or one outside the root under a name
  // of the root's, is never found).
  std::string prefix;
  std::vector<bool> found_by_name;

  // The name of the archive's entry `index` in the package.
  std::string_view name_of(std::size_t index) const {
    const std::string& name = archive->entries()[index].name;
    if (!prefix.empty() && name.starts_with(prefix)) return std::string_view(name).substr(prefix.size());
    return name;
  }

  void fold_names() {
    folded_names.reserve(entries.size());
    for (const auto& [name, slot] : entries) {
      auto [it, inserted] = folded_names.try_emplace(ascii_lower(name), name);
      if (!inserted) it->second.clear();
    }
  }

  // The entry that `path` names, exactly or by ASCII case alone; null when
  // there is none.
  const std::pair<const std::string, Slot>* find(const std::string& name) const {
    auto it = entries.find(name);
    if (it == entries.end()) {
      const auto folded = folded_names.find(ascii_lower(name));
      if (folded != folded_names.end() && !folded->second.empty()) it = entries.find(folded->second);
    }
    return it == entries.end() ? nullptr : &*it;
  }
};

Result<std::string> find_package_root(const std::vector<std::string>& names) {
  // The document of the package is the one whose entry part lies at the top;
  // an OFD.xml in a folder belongs to an attached or embedded document.
  const std::string* top_folded = nullptr;
  for (const std::string& name : names) {
    if (name == "OFD.xml") return std::string();
    if (top_folded == nullptr && ascii_lower(name) == "ofd.xml") top_folded = &name;
  }
  if (top_folded != nullptr) return std::string();
  // Without one, a package made by wrapping a document in a folder: the
  // shallowest such folder, the first in archive order among equals.
  std::optional<std::string> root;
  std::size_t root_depth = 0;
  for (const std::string& name : names) {
    if (!name.ends_with("/OFD.xml") && !name.ends_with("\\OFD.xml")) continue;
    const std::size_t depth = static_cast<std::size_t>(std::count_if(
        name.begin(), name.end(), [](char c) { return c == '/' || c == '\\'; }));
    if (!root || depth < root_depth) {
      root = name.substr(0, name.size() - std::string_view("/OFD.xml").size());
      root_depth = depth;
    }
  }
  if (root) return *root;
  return std::unexpected(OfdError::invalid_structure("OFD.xml not found in archive"));
}

OfdPackage::OfdPackage() : store_(std::make_shared<Store>()) {}

OfdPackage::OfdPackage(std::string root_folder, EntryMap entry_map)
    : root(std::move(root_folder)), store_(std::make_shared<Store>()) {
  store_->entries.reserve(entry_map.size());
  for (auto& [name, bytes] : entry_map) {
    store_->entries[name].bytes = std::make_unique<const std::vector<std::uint8_t>>(std::move(bytes));
  }
  store_->fold_names();
}

Result<OfdPackage> OfdPackage::open(std::span<const std::uint8_t> bytes, const ZipLimits& limits) {
  OFD_ASSIGN_OR_RETURN(ZipArchive archive, ZipArchive::open(bytes, limits));
  std::vector<std::string> names;
  names.reserve(archive.entries().size());
  for (const ZipEntryInfo& e : archive.entries()) names.push_back(e.name);
  OFD_ASSIGN_OR_RETURN(std::string root, find_package_root(names));

  OfdPackage package;
  package.root = root;
  Store& store = *package.store_;
  const std::string prefix = root.empty() ? std::string() : root + "/";
  store.entries.reserve(names.size());
  // The root folder's entries first: an entry outside it keeps its full
  // name, and one whose name a root entry already has is left out, so that
  // nothing from outside ever stands in for a part of the document.
  for (const bool inside : {true, false}) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string& name = names[i];
      if (prefix.empty() || name.starts_with(prefix)) {
        // A later entry of the same name replaces the earlier one.
        if (inside) store.entries[name.substr(prefix.size())].index = i;
      } else if (!inside) {
        auto& slot = store.entries[name];
        if (!slot.index || !names[*slot.index].starts_with(prefix)) slot.index = i;
      }
    }
  }
  store.found_by_name.resize(names.size());
  for (const auto& [name, slot] : store.entries) store.found_by_name[*slot.index] = true;
  store.prefix = prefix;
  store.archive = std::move(archive);
  store.fold_names();
  return package;
}

std::vector<std::string> OfdPackage::entry_names() const {
  std::vector<std::string> names;
  names.reserve(store_->entries.size());
  for (const auto& [name, slot] : store_->entries) names.push_back(name);
  return names;
}

std::vector<OfdPackage::EntryRef> OfdPackage::entry_refs() const {
  std::vector<EntryRef> refs;
  refs.reserve(store_->entries.size());
  for (const auto& [name, slot] : store_->entries) refs.push_back(EntryRef{name, slot.index});
  return refs;
}

bool OfdPackage::has_entry(std::string_view name) const {
  return store_->entries.contains(std::string(name));
}

bool OfdPackage::contains(std::string_view path) const {
  return store_->find(normalize_path(path)) != nullptr;
}

std::optional<std::string> OfdPackage::entry_name_for(std::string_view path) const {
  const auto* entry = store_->find(normalize_path(path));
  if (entry == nullptr) return std::nullopt;
  return entry->first;
}

Result<std::span<const std::uint8_t>> OfdPackage::read_bytes(std::string_view path) const {
  std::string name = normalize_path(path);
  const auto* entry = store_->find(name);
  if (entry == nullptr) return std::unexpected(OfdError::resource_not_found(std::move(name)));
  std::lock_guard lock(store_->mutex);
  auto& slot = const_cast<Store::Slot&>(entry->second);
  if (!slot.bytes) {
    OFD_ASSIGN_OR_RETURN(std::vector<std::uint8_t> bytes, store_->archive->read(*slot.index));
    slot.bytes = std::make_unique<const std::vector<std::uint8_t>>(std::move(bytes));
  }
  return std::span<const std::uint8_t>(*slot.bytes);
}

Result<std::vector<std::uint8_t>> OfdPackage::take_bytes(std::string_view path) const {
  std::string name = normalize_path(path);
  const auto* entry = store_->find(name);
  if (entry == nullptr) return std::unexpected(OfdError::resource_not_found(std::move(name)));
  {
    std::lock_guard lock(store_->mutex);
    if (entry->second.bytes) return *entry->second.bytes;
  }
  return store_->archive->read(*entry->second.index);
}

Result<std::string> OfdPackage::read_text(std::string_view path) const {
  OFD_ASSIGN_OR_RETURN(std::vector<std::uint8_t> bytes, take_bytes(path));
  std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (const auto fault = internal::find_utf8_fault(text)) {
    return std::unexpected(OfdError::conversion("UTF-8 decoding error: " + fault->message()));
  }
  return text;
}

Result<std::vector<std::uint8_t>> OfdPackage::read_entry(std::string_view name) const {
  auto exact = store_->entries.find(std::string(name));
  if (exact == store_->entries.end()) return take_bytes(name);
  {
    std::lock_guard lock(store_->mutex);
    if (exact->second.bytes) return *exact->second.bytes;
  }
  return store_->archive->read(*exact->second.index);
}

const ZipArchive* OfdPackage::archive() const {
  return store_->archive ? &*store_->archive : nullptr;
}

std::optional<std::size_t> OfdPackage::archive_index(std::string_view name) const {
  auto exact = store_->entries.find(std::string(name));
  if (exact != store_->entries.end()) return exact->second.index;
  const auto* entry = store_->find(normalize_path(name));
  if (entry == nullptr) return std::nullopt;
  return entry->second.index;
}

std::optional<std::uint64_t> OfdPackage::declared_size(std::string_view name) const {
  const auto index = archive_index(name);
  if (!index || !store_->archive) return std::nullopt;
  return store_->archive->entries()[*index].size;
}

std::optional<std::size_t> OfdPackage::exact_archive_index(const std::string& name) const {
  const auto exact = store_->entries.find(name);
  return exact != store_->entries.end() ? exact->second.index : std::nullopt;
}

std::optional<std::size_t> OfdPackage::exact_archive_index(const std::string& name, std::size_t hint) const {
  const Store& store = *store_;
  if (store.archive && hint < store.found_by_name.size() && store.found_by_name[hint] && store.name_of(hint) == name) {
    return hint;
  }
  return exact_archive_index(name);
}

}  // namespace ofd
