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
#include <string_view>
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
// entry of the opened package copied as it is stored.
struct PlannedEntry {
  std::vector<std::uint8_t> bytes;
  std::span<const std::uint8_t> view;
  // Set for a copy: the name of the package's entry copied when it is not
  // the entry's own, and that entry's index in the package's archive where
  // the plan knows it.
  bool copied = false;
  std::string copy_of;
  std::optional<std::size_t> archive_index;
};
// Entry name (as for PackageEntries) to where its bytes come from, in the
// order the names were first planned; planning a name again replaces its
// entry where it stands. A save writes the entries in this order.
class PackagePlan {
 public:
  using Entry = std::pair<std::string, PlannedEntry>;

  // A plan for a document opened from `package` (null for none): names the
  // package has are told apart by their place in its archive, so that ten
  // thousand pages cost no hash of their own.
  explicit PackagePlan(const OfdPackage* package = nullptr) : package_(package) {}

  // Plans `entry` under `name`. A copy of the entry's own name learns where
  // that entry is in the archive.
  void plan(std::string name, PlannedEntry entry);
  // Plans a copy of the package's entry `name` under that name.
  void plan_copy(std::string name);
  // Plans a copy of the package's entry that has exactly the name `name`
  // and lies at `archive_index` in its archive (none without an archive).
  void plan_copy_of_entry(std::string_view name, std::optional<std::size_t> archive_index);

  bool contains(const std::string& name) const;
  // contains() for the package's entry with exactly the name `name`, which
  // lies at `archive_index` in its archive (none without an archive).
  bool contains_entry(std::string_view name, std::optional<std::size_t> archive_index) const;

  // Records that the entry `location` names cannot be written: its name
  // would leave the package. The reference to it stays as written.
  void leave_out(std::string location) { left_out_.push_back(std::move(location)); }
  const std::vector<std::string>& left_out() const { return left_out_; }

  void reserve(std::size_t n) { entries_.reserve(n); }
  std::size_t size() const { return entries_.size(); }
  std::vector<Entry>::iterator begin() { return entries_.begin(); }
  std::vector<Entry>::iterator end() { return entries_.end(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  std::optional<std::size_t> exact_index(const std::string& name) const;
  // The entry planned under `name` (whose exact archive index is `index`),
  // added empty at the end when there is none.
  PlannedEntry& slot(std::string&& name, std::optional<std::size_t> index);

  const OfdPackage* package_;
  std::vector<Entry> entries_;
  // One more than the position in entries_ of the entry planned under the
  // name of each archive entry, by archive index; 0 where there is none.
  std::vector<std::uint32_t> at_archive_index_;
  // The position of every other name: names new to the package.
  std::unordered_map<std::string, std::size_t> at_name_;
  // Where the next name is looked for first: after the last one found (a
  // document's pages are planned in the order the archive holds them).
  mutable std::size_t next_index_ = 0;
  std::vector<std::string> left_out_;
};

// What a save could not carry over into the package it wrote: the files
// that references or entries of the document name outside the package
// (such as "../../x.png"), which no entry of a package can hold, and the
// entries it copies without reading whose stored bytes cannot be read
// (they run past the end of the file, or their record points where no
// entry begins). The references themselves are written as they were.
struct SaveReport {
  std::vector<std::string> left_out;
  std::vector<std::string> unreadable;

  // One line naming what was left out, for the user; empty when nothing was.
  std::string summary() const;
};

// Returns every entry a save of `doc` writes: OFD.xml, the document root
// part, the resource parts that exist, every page's content part, the
// annotation files and their index, the font and image files of both
// resource parts, and every other entry of the opened package that the
// document did not read as a part (attachments, signatures, custom tags,
// pages it could not load). Appends the page references that pages lack and
// names an annotation index when the document first gets annotations.
// Fails with Conversion when a record cannot be serialised. A location that
// would leave the package keeps its reference; the entry it names is left
// out and listed in the plan's left_out().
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
// `path`: copies keep their compressed bytes (an encrypted entry, or one
// in a method not decoded here, its record's flags and time too; one whose
// stored bytes cannot be read is left out and reported), everything else
// is deflated, and no more than one entry's bytes are held beyond the
// document at a time; clears `modified` on success. Returns what could not be carried
// over (also printed as one line on standard error). Fails with the
// errors of build_package_entries and those of the archive writer (Zip, Io);
// the file at `path` is then unchanged.
[[nodiscard]] Result<SaveReport> write_package(OfdDocument& doc, const std::filesystem::path& path);

// Prints "Saving to {path}", writes the package and on success records the
// path in `file_path`.
[[nodiscard]] Result<SaveReport> save_package(OfdDocument& doc, const std::filesystem::path& path);

}  // namespace ofd

#endif  // OFD_DOCUMENT_SAVE_PACKAGE_H_
