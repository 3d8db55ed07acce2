// Saving an OfdDocument as a new OFD package: every part is serialised
// first, then the whole entry list goes to the archive writer, which writes
// beside the target and replaces it only when the archive is complete, so a
// failed save never harms the file it would replace.
#ifndef OFD_DOCUMENT_SAVE_PACKAGE_H_
#define OFD_DOCUMENT_SAVE_PACKAGE_H_

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ofd/base/result.h"
#include "ofd/document/ofd_document.h"

namespace ofd {

// Entry name to bytes, names normalised and relative to the package root.
using PackageEntries = std::map<std::string, std::vector<std::uint8_t>>;

// Where a saved entry's bytes come from: bytes the save made (a serialised
// part), the document's own bytes (a font or image file it holds), or an
// entry of the opened package copied as it is stored (by its name there).
struct PlannedEntry {
  std::vector<std::uint8_t> bytes;
  std::span<const std::uint8_t> view;
  std::optional<std::string> copy_of;
};
// Entry name (as for PackageEntries) to where its bytes come from, in the
// order the names were first planned; planning a name again replaces its
// entry where it stands. A save writes the entries in this order.
class PackagePlan {
 public:
  using Entry = std::pair<std::string, PlannedEntry>;

  // The entry of `name`, made empty at the end when there is none.
  PlannedEntry& operator[](const std::string& name) {
    const auto [at, added] = index_.try_emplace(name, entries_.size());
    if (added) entries_.emplace_back(name, PlannedEntry{});
    return entries_[at->second].second;
  }
  void insert_or_assign(const std::string& name, PlannedEntry entry) { (*this)[name] = std::move(entry); }
  bool contains(const std::string& name) const { return index_.contains(name); }
  std::size_t size() const { return entries_.size(); }
  std::vector<Entry>::iterator begin() { return entries_.begin(); }
  std::vector<Entry>::iterator end() { return entries_.end(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

// Returns every entry a save of `doc` writes: OFD.xml, the document root
// part, the resource parts that exist, every page's content part, the
// annotation files and their index, the font and image files of both
// resource parts, and every other entry of the opened package that the
// document did not read as a part (attachments, signatures, custom tags,
// pages it could not load). Appends the page references that pages lack and
// names an annotation index when the document first gets annotations.
// Fails with Conversion when a record cannot be serialised and with
// InvalidStructure when a location would leave the package.
// An entry that the document holds as it was read (a page never read or
// not changed, any other part whose record still says what it said when it
// was read, the annotation index and files while no annotation or page
// reference changed, an unchanged font or image file, an entry the document
// does not model) is planned as a copy of the package's entry, under the
// name it has there; a save without an edit thus writes every entry as it
// was. When annotations changed, the index keeps its entries in their
// order, those the save does not touch included.
[[nodiscard]] Result<PackagePlan> plan_package_entries(OfdDocument& doc);

// The plan with every entry's bytes: what a save writes, in memory.
[[nodiscard]] Result<PackageEntries> build_package_entries(OfdDocument& doc);

// Stamps DocInfo's ModDate, plans the entries and writes the archive to
// `path`: copies keep their compressed bytes, everything else is deflated,
// and no more than one entry's bytes are held beyond the document at a
// time; clears `modified` on success. Fails with the
// errors of build_package_entries and those of the archive writer (Zip, Io);
// the file at `path` is then unchanged.
[[nodiscard]] Status write_package(OfdDocument& doc, const std::filesystem::path& path);

// Prints "Saving to {path}", writes the package and on success records the
// path in `file_path`.
[[nodiscard]] Status save_package(OfdDocument& doc, const std::filesystem::path& path);

}  // namespace ofd

#endif  // OFD_DOCUMENT_SAVE_PACKAGE_H_
