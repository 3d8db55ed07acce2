#include "ofd/package/ofd_package.h"

#include <utility>

#include "ofd/package/internal/utf8.h"
#include "ofd/package/package_path.h"

namespace ofd {

Result<std::string> find_package_root(const ZipEntries& entries) {
  for (const ZipEntry& e : entries) {
    if (!e.name.ends_with("OFD.xml")) continue;
    const std::size_t sep = e.name.find_last_of("/\\");
    return sep == std::string::npos ? std::string() : e.name.substr(0, sep);
  }
  return std::unexpected(OfdError::invalid_structure("OFD.xml not found in archive"));
}

EntryMap read_all_entries(ZipEntries entries, std::string_view root) {
  const std::string prefix = root.empty() ? std::string() : std::string(root) + "/";
  EntryMap map;
  map.reserve(entries.size());
  for (ZipEntry& e : entries) {
    std::string name = std::move(e.name);
    if (!prefix.empty() && name.starts_with(prefix)) name.erase(0, prefix.size());
    map.insert_or_assign(std::move(name), std::move(e.data));
  }
  return map;
}

namespace {

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

OfdPackage::OfdPackage(std::string root_folder, EntryMap entry_map)
    : root(std::move(root_folder)), entries(std::move(entry_map)) {
  folded_names_.reserve(entries.size());
  for (const auto& [name, bytes] : entries) {
    auto [it, inserted] = folded_names_.try_emplace(ascii_lower(name), name);
    if (!inserted) it->second.clear();
  }
}

Result<OfdPackage> OfdPackage::open(std::span<const std::uint8_t> bytes, const ZipLimits& limits) {
  OFD_ASSIGN_OR_RETURN(ZipEntries entries, read_zip_entries(bytes, limits));
  OFD_ASSIGN_OR_RETURN(std::string root, find_package_root(entries));
  EntryMap map = read_all_entries(std::move(entries), root);
  return OfdPackage(std::move(root), std::move(map));
}

Result<std::span<const std::uint8_t>> OfdPackage::read_bytes(std::string_view path) const {
  std::string name = normalize_path(path);
  auto it = entries.find(name);
  if (it == entries.end()) {
    const auto folded = folded_names_.find(ascii_lower(name));
    if (folded != folded_names_.end() && !folded->second.empty()) {
      it = entries.find(folded->second);
    }
  }
  if (it == entries.end()) return std::unexpected(OfdError::resource_not_found(std::move(name)));
  return std::span<const std::uint8_t>(it->second);
}

Result<std::string> OfdPackage::read_text(std::string_view path) const {
  OFD_ASSIGN_OR_RETURN(std::span<const std::uint8_t> bytes, read_bytes(path));
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (const auto fault = internal::find_utf8_fault(text)) {
    return std::unexpected(OfdError::conversion("UTF-8 decoding error: " + fault->message()));
  }
  return std::string(text);
}

}  // namespace ofd
