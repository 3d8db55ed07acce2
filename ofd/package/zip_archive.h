// ZipArchive: a ZIP archive held in memory and read one entry at a time.
// Opening lists the central directory and refuses what its declared sizes
// already put past the bounds; an entry is decompressed, and checked against
// its declared size and CRC-32, only when it is asked for. A document of ten
// thousand pages thus opens without inflating ten thousand parts, and a save
// can copy an entry's compressed bytes as they are.
#ifndef OFD_PACKAGE_ZIP_ARCHIVE_H_
#define OFD_PACKAGE_ZIP_ARCHIVE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ofd/base/result.h"
#include "ofd/package/zip_limits.h"

namespace ofd {
namespace internal {
struct StoredEntry;
}

// What the central directory says of one entry.
struct ZipEntryInfo {
  // UTF-8 (GBK names converted from GB18030), "\" read as "/"; a name that
  // is neither UTF-8 nor GB18030 is its raw bytes, and name_decoded false.
  std::string name;
  std::uint64_t size = 0;             // declared uncompressed size
  std::uint64_t compressed_size = 0;  // bytes stored in the archive
  std::uint32_t crc = 0;              // declared CRC-32 of the uncompressed bytes
  std::uint16_t method = 0;           // 0 stored, 8 deflate, 12 bzip2, 93 zstd, ...
  bool is_directory = false;          // the name ends with "/"
  bool name_decoded = true;
};

// An entry's bytes exactly as the archive stores them, with what is needed
// to write them into another archive unchanged.
struct ZipRawEntry {
  std::uint16_t method = 0;
  std::uint32_t crc = 0;
  std::uint64_t size = 0;  // uncompressed
  std::vector<std::uint8_t> compressed;
};

class ZipArchive {
 public:
  // Returns the archive over a copy of `bytes`, which it keeps. Fails with
  // Zip when the bytes are not a ZIP archive or an entry cannot be listed,
  // and with Io when the archive lists more entries than `limits` allow or
  // its declared sizes add up past the total bound. A name that cannot be
  // decoded costs nothing: the entry keeps its raw name (see ZipEntryInfo).
  [[nodiscard]] static Result<ZipArchive> open(std::span<const std::uint8_t> bytes,
                                               const ZipLimits& limits = {});
  // As open, over `bytes` themselves, which must stay unchanged while the
  // archive lives: a save reads the file it has just written back through
  // a mapping, without holding all of it a second time.
  [[nodiscard]] static Result<ZipArchive> open_in_place(std::span<const std::uint8_t> bytes,
                                                        const ZipLimits& limits = {});

  // Entries in archive (central directory) order; duplicate names are kept.
  const std::vector<ZipEntryInfo>& entries() const { return entries_; }

  // Returns entry `index` decompressed (stored, deflate, bzip2, zstd),
  // checked against its declared size and CRC-32 and the entry bound.
  // Directory entries give no bytes. Fails with Io naming the entry when it
  // cannot be read or decompressed, fails a check or passes a bound. Safe to
  // call from several threads.
  [[nodiscard]] Result<std::vector<std::uint8_t>> read(std::size_t index) const;

  // Returns at most `count` leading bytes of entry `index` decompressed,
  // inflating no more than it takes: enough to tell what an entry holds
  // without reading an image of megabytes through. Not checked against the
  // CRC-32, which needs the whole entry. Fails as read does.
  [[nodiscard]] Result<std::vector<std::uint8_t>> read_prefix(std::size_t index, std::size_t count) const;

  // Returns entry `index` as stored, without decompressing it. Fails with Io
  // naming the entry when it cannot be read or is encrypted.
  [[nodiscard]] Result<ZipRawEntry> read_raw(std::size_t index) const;

  // Passes entry `index` as stored (its compressed_size bytes) to `sink` in
  // order, a piece of at most 256 KiB at a time, holding no more. Fails as
  // read_raw does, also when the bytes end before their declared size, or
  // with the first failure of `sink`.
  using RawSink = std::function<Status(std::span<const std::uint8_t>)>;
  [[nodiscard]] Status read_raw_to(std::size_t index, const RawSink& sink) const;

  // Returns entry `index` as stored (its compressed_size bytes) where the
  // archive holds them, valid while the archive lives: what a save copies
  // without reading it through. None when they cannot be placed exactly (an
  // encrypted entry, a local header that is not where the directory says,
  // bytes past the end, a directory the reader read otherwise); read_raw_to
  // then passes them, or fails as it does.
  std::optional<std::span<const std::uint8_t>> stored_bytes(std::size_t index) const;
  // Entry `index` as this reader read its directory record (flags, time,
  // extra fields), and its bytes as stored placed the same way, encrypted
  // ones too: what a copy that keeps the entry's record writes. Null and
  // none where stored_bytes could not place it for any other reason.
  const internal::StoredEntry* stored_record(std::size_t index) const;
  std::optional<std::span<const std::uint8_t>> stored_data(std::size_t index) const;
  // Starts fetching into the processor's cache what stored_bytes(index)
  // reads (the entry's local header, rarely cached): a caller placing many
  // entries asks for a few ahead and so waits for none. Does nothing for
  // an index out of range.
  void prefetch_stored(std::size_t index) const;

 private:
  // Entry `index` inflated in one call from stored_bytes, or none when the
  // entry is not a plain deflated one that inflates whole to its size.
  std::optional<std::vector<std::uint8_t>> inflate_in_place(std::size_t index) const;

  [[nodiscard]] static Result<ZipArchive> open_over(std::span<const std::uint8_t> bytes, const ZipLimits& limits,
                                                    bool copy);

  struct Impl;
  std::shared_ptr<Impl> impl_;
  std::vector<ZipEntryInfo> entries_;
};

}  // namespace ofd

#endif  // OFD_PACKAGE_ZIP_ARCHIVE_H_
