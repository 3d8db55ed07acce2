// PackageAsRead: what the open read from the package, as it read it. A save
// compares the document with it to copy every entry that nobody changed as
// it stands in the package (a signed part keeps its bytes exactly); only the
// open fills it in, and nothing else changes it.
#ifndef OFD_DOCUMENT_PACKAGE_AS_READ_H_
#define OFD_DOCUMENT_PACKAGE_AS_READ_H_

#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "ofd/document/internal/same_as_read.h"
#include "ofd/model/annotation.h"
#include "ofd/model/document.h"
#include "ofd/model/package_entry.h"
#include "ofd/model/resources.h"

namespace ofd {

// An XML part other than a page, as the open read it.
using PartAsRead = std::variant<OFD, Document, Res, Annotations, PageAnnot>;

struct PackageAsRead {
  // Package entries (normalised names) that the open read as parts or as
  // resource files: a save drops those it no longer writes and copies every
  // other entry of the package unchanged.
  std::unordered_set<std::string> entries;
  // Fingerprints of the font and image files the open read, by entry name:
  // a save copies the package's entry of a file whose bytes still have it.
  std::map<std::string, BytesFingerprint> resource_files;
  // Font and image files that the open could not read: their `data` is a
  // stand-in that a save must not write back.
  std::set<std::string> unread_resource_files;
  // The XML parts other than pages, by entry name: a save writes a part
  // whose record still says what it said then as the part's original bytes.
  std::map<std::string, PartAsRead> parts;
  // The annotation index and lists as the open paired them: while they and
  // the page references are as they were, a save copies the index and the
  // annotation files as they are.
  std::optional<std::pair<Annotations, std::vector<PageAnnot>>> annotations;
  // Where each page read from the package came from: page identifier to
  // entry name (the part's path, for a page whose part the package lacks).
  // A save copies the part of a page that was not changed.
  std::unordered_map<std::string, std::string> page_parts;
  // Index entries whose @PageID names no loaded page and whose file exists:
  // a save lists them again and copies their files unchanged.
  std::vector<PageAnnotRef> unpaired_annotation_refs;
};

}  // namespace ofd

#endif  // OFD_DOCUMENT_PACKAGE_AS_READ_H_
