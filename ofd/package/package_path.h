// The two rules that turn locations written in a package's XML parts into
// entry names: `normalize_path` for lookups and `base_dir_of` for the folder
// that relative locations are appended to, plus `join_location`, which
// honours locations given from the package root ("/Doc_0/Res/a.png").
#ifndef OFD_PACKAGE_PACKAGE_PATH_H_
#define OFD_PACKAGE_PACKAGE_PATH_H_

#include <string>
#include <string_view>

namespace ofd {

// Returns `path` with "\" read as "/", empty and "." segments dropped and
// each ".." removing the segment before it (or nothing at the top), joined
// with "/": no leading or trailing "/", empty when nothing remains. The
// result never climbs above the package root.
std::string normalize_path(std::string_view path);

// Returns whether `path` is not empty and already what normalize_path makes
// of it: segments joined by "/", none of them empty, "." or "..". Such a
// path needs no normalising and cannot leave the package.
bool is_normalized_path(std::string_view path);

// Returns the folder prefix, ending in "/", that relative locations under
// `location` are appended to: "Doc_0" and "Doc_0/" give "Doc_0/",
// "Doc_0/Annots/Annotations.xml" gives "Doc_0/Annots/" (a last component
// with an extension is taken for a file), "", "/" and "\" give "". Spaces
// are kept ("Images Fonts" stays a folder of that name).
std::string base_dir_of(std::string_view location);

// Returns `location` itself when it begins with "/" (or "\"), which the
// standard reads as from the package root, else `base` followed by it.
// The result is meant for lookups, which normalise it.
std::string join_location(std::string_view base, std::string_view location);

}  // namespace ofd

#endif  // OFD_PACKAGE_PACKAGE_PATH_H_
