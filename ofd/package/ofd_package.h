// OfdPackage: an OFD file's ZIP archive in memory, with the folder that
// holds its entry part OFD.xml taken as the package root. Parts and resource
// files are looked up by normalised path. Opening reads only the archive's
// directory; an entry is decompressed when it is first asked for, so a
// package of ten thousand pages opens in the time its directory takes.
#ifndef OFD_PACKAGE_OFD_PACKAGE_H_
#define OFD_PACKAGE_OFD_PACKAGE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ofd/base/result.h"
#include "ofd/package/zip_archive.h"
#include "ofd/package/zip_reader.h"

namespace ofd {

// Entry name to the entry's whole decompressed bytes.
using EntryMap = std::unordered_map<std::string, std::vector<std::uint8_t>>;

class OfdPackage {
 public:
  OfdPackage();
  // A package over entries already read; `root` as open() would find it.
  OfdPackage(std::string root, EntryMap entries);

  // The folder of OFD.xml inside the archive; empty when it lies at the top.
  std::string root;

  // Returns the package over the bytes of a whole .ofd file, reading only
  // the archive's directory. Fails with Zip when the bytes are not a ZIP
  // archive or an entry cannot be listed, Io when the directory passes a
  // bound of `limits`, and InvalidStructure "OFD.xml not found in archive"
  // when find_package_root finds no root. An entry that cannot be read
  // (decompression, size or CRC check, bounds) fails when it is read.
  [[nodiscard]] static Result<OfdPackage> open(std::span<const std::uint8_t> bytes,
                                               const ZipLimits& limits = {});

  // Entry names: archive names with "root/" removed where they begin with
  // it; never normalised. Directory entries are listed too. An entry outside
  // the root folder keeps its full name, and is left out when an entry of
  // the root folder has that name.
  std::vector<std::string> entry_names() const;
  // Returns whether an entry has exactly this name.
  bool has_entry(std::string_view name) const;
  // Returns whether read_bytes(path) would find an entry, without reading it.
  bool contains(std::string_view path) const;
  // Returns the name (as entry_names() gives it) of the entry that
  // read_bytes(path) reads; none when there is no such entry.
  std::optional<std::string> entry_name_for(std::string_view path) const;

  // Returns the bytes of the entry named `normalize_path(path)`, valid while
  // the package lives; the entry is decompressed once and then kept. When no
  // entry has that name exactly but one, and only one, differs from it in
  // ASCII letter case alone, that entry is taken: packages made on Windows
  // name a folder "DOC_0" in the archive and "Doc_0" in their XML. Fails
  // with ResourceNotFound carrying the normalised path when there is none,
  // and with Io when the entry cannot be read.
  [[nodiscard]] Result<std::span<const std::uint8_t>> read_bytes(std::string_view path) const;

  // Returns a copy of the bytes read_bytes finds, without keeping them in
  // the package: for parts that are parsed once and files that move into
  // the document. Fails as read_bytes does.
  [[nodiscard]] Result<std::vector<std::uint8_t>> take_bytes(std::string_view path) const;

  // Returns take_bytes as UTF-8 text, a byte-order mark included; fails as
  // read_bytes does, or with Conversion "UTF-8 decoding error: {}" when the
  // bytes are not valid UTF-8.
  [[nodiscard]] Result<std::string> read_text(std::string_view path) const;

  // Returns the bytes of the entry named exactly `name`, or else the one
  // read_bytes(name) finds, without keeping them. Fails as read_bytes does.
  [[nodiscard]] Result<std::vector<std::uint8_t>> read_entry(std::string_view name) const;

  // The size of the bytes read_entry(name) would give, as the archive's
  // directory declares it (a read that would give more fails), without
  // reading them; none when there is no such entry or no archive.
  std::optional<std::uint64_t> declared_size(std::string_view name) const;

  // The archive the entries come from; null for a package built from
  // entries in memory. And the index in it of the entry read_entry(name)
  // reads; none when there is no such entry or no archive.
  const ZipArchive* archive() const;
  std::optional<std::size_t> archive_index(std::string_view name) const;
  // The index in the archive of the entry named exactly `name` (as
  // entry_names() gives it), without looking further; none when no entry
  // has that name or there is no archive.
  std::optional<std::size_t> exact_archive_index(const std::string& name) const;
  // The same, looking first at the archive's entry `hint`: a caller that
  // goes through names in archive order (a save through its pages) finds
  // each where the last one ended, without a lookup by name.
  std::optional<std::size_t> exact_archive_index(const std::string& name, std::size_t hint) const;

  // Each entry's name, as entry_names() gives it and in the same order, with
  // its index in the archive (none without an archive). The names are the
  // package's own, valid while it lives: a save walks every entry without
  // copying ten thousand names.
  struct EntryRef {
    std::string_view name;
    std::optional<std::size_t> archive_index;
  };
  std::vector<EntryRef> entry_refs() const;

 private:
  struct Store;
  // Shared by copies: the entries never change once the package is open,
  // only the decompressed bytes are filled in as they are asked for.
  std::shared_ptr<Store> store_;
};

// Returns the package root: "" when an entry named "OFD.xml" (exactly, or
// by ASCII letter case alone) lies at the top level; otherwise the folder of
// the shallowest entry whose name ends with "/OFD.xml" (or "\OFD.xml"), the
// first in archive order among equals; InvalidStructure "OFD.xml not found
// in archive" when there is none.
[[nodiscard]] Result<std::string> find_package_root(const std::vector<std::string>& names);

}  // namespace ofd

#endif  // OFD_PACKAGE_OFD_PACKAGE_H_
