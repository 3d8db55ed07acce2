// Test helper: a real archive taken apart into the raw entries that
// ZipBuilder writes, so that a test changes a few bytes of a real package
// (an entry's name, its UTF-8 flag, its declared fields) and builds it again.
// Every entry keeps its compressed bytes, method, sizes and CRC-32 as they
// were; the archive's order is kept too. Header-only, like ZipBuilder.
#ifndef OFD_PACKAGE_TESTING_ZIP_EDIT_H_
#define OFD_PACKAGE_TESTING_ZIP_EDIT_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ofd/package/testing/zip_builder.h"

namespace ofd::testing {

class ZipEdit {
 public:
  // Takes apart `archive`, which must be a plain one (no ZIP64, one disk),
  // as the samples are; a data descriptor's fields are taken from the
  // directory. Fails the test when it cannot.
  explicit ZipEdit(std::span<const std::uint8_t> archive) {
    std::size_t end = archive.size() < 22 ? std::string::npos : archive.size() - 22;
    while (end != std::string::npos && u32(archive, end) != 0x06054b50) end = end == 0 ? std::string::npos : end - 1;
    if (end == std::string::npos) {
      ADD_FAILURE() << "no end of central directory";
      return;
    }
    std::size_t at = u32(archive, end + 16);
    for (std::uint16_t i = 0, count = u16(archive, end + 10); i < count; ++i) {
      if (u32(archive, at) != 0x02014b50) {
        ADD_FAILURE() << "directory record " << i << " not found";
        return;
      }
      RawZipEntry e;
      e.utf8_flag = (u16(archive, at + 8) & 0x0800) != 0;
      e.method = u16(archive, at + 10);
      e.crc = u32(archive, at + 16);
      const std::uint32_t compressed = u32(archive, at + 20);
      e.size = u32(archive, at + 24);
      const std::size_t name_size = u16(archive, at + 28);
      const std::size_t skip = u16(archive, at + 30) + u16(archive, at + 32);
      const std::size_t local = u32(archive, at + 42);
      e.name.assign(reinterpret_cast<const char*>(archive.data() + at + 46), name_size);
      const std::size_t data = local + 30 + u16(archive, local + 26) + u16(archive, local + 28);
      if (u32(archive, local) != 0x04034b50 || data + compressed > archive.size()) {
        ADD_FAILURE() << "entry " << i << " not where its directory record says";
        return;
      }
      e.payload.assign(archive.begin() + static_cast<std::ptrdiff_t>(data),
                       archive.begin() + static_cast<std::ptrdiff_t>(data + compressed));
      entries_.push_back(std::move(e));
      at += 46 + name_size + skip;
    }
  }

  std::vector<RawZipEntry>& entries() { return entries_; }

  // The entry whose raw name is exactly `name`; fails the test (and gives a
  // stand-in) when there is none.
  RawZipEntry& entry(std::string_view name) {
    for (RawZipEntry& e : entries_) {
      if (e.name == name) return e;
    }
    ADD_FAILURE() << "no entry " << name;
    static RawZipEntry none;
    return none = RawZipEntry{};
  }

  // Gives the entry `from` the raw name `to`, and the UTF-8 flag `utf8_flag`.
  ZipEdit& rename(std::string_view from, std::string to, bool utf8_flag) {
    RawZipEntry& e = entry(from);
    e.name = std::move(to);
    e.utf8_flag = utf8_flag;
    return *this;
  }

  std::vector<std::uint8_t> build() const {
    ZipBuilder zip;
    for (const RawZipEntry& e : entries_) zip.add_raw(e);
    return zip.build();
  }

 private:
  static std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    return at + 2 > b.size() ? 0 : static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
  }
  static std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return at + 4 > b.size() ? 0 : static_cast<std::uint32_t>(u16(b, at) | std::uint32_t{u16(b, at + 2)} << 16);
  }

  std::vector<RawZipEntry> entries_;
};

}  // namespace ofd::testing

#endif  // OFD_PACKAGE_TESTING_ZIP_EDIT_H_
