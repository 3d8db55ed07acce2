/*
 * Works on location texts alone, with both slashes as separators, and hands joining, the base
 * folder rule and normalising to the package path helpers. Whether a location climbs out is judged
 * on the joined text before normalising.
 */
#include "ofd/document/internal/locations.h"

#include "ofd/package/package_path.h"

namespace ofd {

std::string parent_location(std::string_view location) {
  const auto cut = location.find_last_of("/\\");
  return cut == std::string_view::npos ? std::string() : std::string(location.substr(0, cut));
}

std::string document_base_folder(std::string_view doc_root) {
  return base_dir_of(parent_location(doc_root));
}

std::string resolve_location(std::string_view base, std::string_view location) {
  return normalize_path(join_location(base, location));
}

std::string location_folder(std::string_view base, std::string_view location) {
  return base_dir_of(join_location(base, location));
}

bool location_leaves_package(std::string_view base, std::string_view location) {
  const std::string path = join_location(base, location);
  long depth = 0;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    const std::string_view seg(path.data() + start, end - start);
    // Depth is checked at each "..", so a path that leaves and comes back still counts:
    // Doc_0/../../a.xml goes 1, 0, -1 and returns true there.
    if (seg == "..") {
      if (--depth < 0) return true;
    } else if (!seg.empty() && seg != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return false;
}

std::string extension_of(std::string_view path) {
  const auto slash = path.find_last_of("/\\");
  // Only the last component is searched, so the dot in Res.d/logo gives no extension.
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = last.rfind('.');
  if (dot == std::string_view::npos) return "";
  return std::string(last.substr(dot + 1));
}

}  // namespace ofd
