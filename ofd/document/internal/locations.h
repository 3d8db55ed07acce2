// How the document resolves the locations its parts name into package entry
// names, the same way for open and for save so that a saved package reads
// back with the same parts.
#ifndef OFD_DOCUMENT_INTERNAL_LOCATIONS_H_
#define OFD_DOCUMENT_INTERNAL_LOCATIONS_H_

#include <string>
#include <string_view>

namespace ofd {

// The text before the last "/" or "\" of a location; empty when there is none.
std::string parent_location(std::string_view location);

// The folder the document root part's locations are relative to: the base
// folder rule applied to the parent of the DocRoot text ("Doc_0/").
std::string document_base_folder(std::string_view doc_root);

// The entry name a location stands for: a location that begins with "/" (or
// "\") is taken from the package root, any other is appended to `base`; the
// result is normalised ("." and ".." segments resolved, no empty segments).
std::string resolve_location(std::string_view base, std::string_view location);

// The folder a location names or lies in, as a prefix ending in "/": the
// base folder rule applied to the location joined to `base` (a location that
// begins with "/" is taken from the package root). "Res" gives base + "Res/",
// "Annots/Annotations.xml" gives base + "Annots/", "" gives `base`.
std::string location_folder(std::string_view base, std::string_view location);

// True when base + location climbs above the package root with "..".
bool location_leaves_package(std::string_view base, std::string_view location);

// The extension of the last path component (case kept), empty when none.
std::string extension_of(std::string_view path);

}  // namespace ofd

#endif  // OFD_DOCUMENT_INTERNAL_LOCATIONS_H_
