// OfdPackage: an OFD file's ZIP archive read whole into memory, with the
// folder that holds its entry part OFD.xml taken as the package root. Parts
// and resource files are then looked up by normalised path. The archive
// itself is not kept: once every entry is read it has nothing more to give.
#ifndef OFD_PACKAGE_OFD_PACKAGE_H_
#define OFD_PACKAGE_OFD_PACKAGE_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ofd/base/result.h"
#include "ofd/package/zip_reader.h"

namespace ofd {

// Entry name to the entry's whole decompressed bytes.
using EntryMap = std::unordered_map<std::string, std::vector<std::uint8_t>>;

class OfdPackage {
 public:
  OfdPackage() = default;
  // A package over entries already read; `root` as open() would find it.
  OfdPackage(std::string root, EntryMap entries);

  // The folder of OFD.xml inside the archive; empty when it lies at the top.
  std::string root;
  // Archive names with "root/" removed where they begin with it; never
  // normalised. Directory entries are present with empty bytes. Entries
  // added after construction are found by their exact name only.
  EntryMap entries;

  // Returns the package read from the bytes of a whole .ofd file.
  // Fails with Zip when the bytes are not a ZIP archive or an entry cannot be
  // listed, Io (naming the entry) when an entry cannot be read, fails its
  // size or CRC check or passes a bound of `limits`, and InvalidStructure
  // "OFD.xml not found in archive" when no entry name ends with "OFD.xml".
  [[nodiscard]] static Result<OfdPackage> open(std::span<const std::uint8_t> bytes,
                                               const ZipLimits& limits = {});

  // Returns the bytes of the entry named `normalize_path(path)`, valid while
  // the package lives. When no entry has that name exactly but one, and only
  // one, differs from it in ASCII letter case alone, that entry is taken:
  // packages made on Windows name a folder "DOC_0" in the archive and
  // "Doc_0" in their XML. ResourceNotFound carrying the normalised path when
  // there is none.
  [[nodiscard]] Result<std::span<const std::uint8_t>> read_bytes(std::string_view path) const;

  // Returns read_bytes as UTF-8 text, a byte-order mark included; fails as
  // read_bytes does, or with Conversion "UTF-8 decoding error: {}" when the
  // bytes are not valid UTF-8.
  [[nodiscard]] Result<std::string> read_text(std::string_view path) const;

 private:
  // ASCII-lower-cased entry name to the entry name; empty when two entries
  // fold to the same name.
  std::unordered_map<std::string, std::string> folded_names_;
};

// Returns the folder part (before the last "/" or "\") of the first entry,
// in archive order, whose name ends with "OFD.xml"; InvalidStructure
// "OFD.xml not found in archive" when there is none.
[[nodiscard]] Result<std::string> find_package_root(const ZipEntries& entries);

// Returns the entries keyed as OfdPackage::entries describes: "root/" taken
// off the front of the names that begin with it, a later entry replacing an
// earlier one of the same name.
EntryMap read_all_entries(ZipEntries entries, std::string_view root);

}  // namespace ofd

#endif  // OFD_PACKAGE_OFD_PACKAGE_H_
