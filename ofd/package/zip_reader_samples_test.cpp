// The ZIP reader over the real sample files.
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ofd/package/testing/sample_file.h"
#include "ofd/package/zip_archive.h"
#include "ofd/package/zip_reader.h"

namespace ofd {
namespace {

using testing::read_sample;

// Walks the samples folder with its subfolders and reads each .ofd file whole under the default
// limits, so one damaged entry, wrong CRC or oversized entry in a sample stops the test.
TEST(ZipReaderSamples, EverySampleReadsWithItsOfdXml) {
  int files = 0;
  for (const auto& dirent : std::filesystem::recursive_directory_iterator(OFD_SAMPLES_DIR)) {
    if (dirent.path().extension() != ".ofd") continue;
    ++files;
    SCOPED_TRACE(dirent.path().string());
    const auto bytes = testing::read_file_bytes(dirent.path());
    ASSERT_FALSE(bytes.empty());
    auto entries = read_zip_entries(bytes);
    ASSERT_TRUE(entries.has_value()) << entries.error().display();
    bool has_ofd_xml = false;
    for (const ZipEntry& e : *entries) {
      // Matching the end of the name also accepts an OFD.xml that lies inside a folder of the
      // archive.
      if (e.name.ends_with("OFD.xml")) has_ofd_xml = true;
      if (e.name.ends_with("/")) {
        EXPECT_TRUE(e.data.empty()) << e.name;
      }
    }
    EXPECT_TRUE(has_ofd_xml);
  }
  // Without this floor the test would pass on an empty samples folder, as the loop would check
  // nothing.
  EXPECT_GE(files, 60);
}

// Every entry of every sample that opens is placed where the archive holds
// it, and the bytes there are those the reader gives as stored: a save
// copies all of them without reading them through.
TEST(ZipReaderSamples, EveryEntryIsPlacedInPlace) {
  for (const auto& dirent : std::filesystem::recursive_directory_iterator(OFD_SAMPLES_DIR)) {
    if (dirent.path().extension() != ".ofd") continue;
    SCOPED_TRACE(dirent.path().string());
    auto archive = ZipArchive::open(testing::read_file_bytes(dirent.path()));
    // A sample that does not open is passed over here; the test above already fails on it, since
    // read_zip_entries opens the archive first.
    if (!archive) continue;
    for (std::size_t i = 0; i < archive->entries().size(); ++i) {
      const auto stored = archive->stored_bytes(i);
      ASSERT_TRUE(stored.has_value()) << archive->entries()[i].name;
      auto raw = archive->read_raw(i);
      ASSERT_TRUE(raw.has_value()) << raw.error().display();
      // The four-iterator form of std::equal compares lengths too, so a span that is too short or
      // too long fails as well.
      EXPECT_TRUE(std::equal(stored->begin(), stored->end(), raw->compressed.begin(), raw->compressed.end()))
          << archive->entries()[i].name;
    }
  }
}

TEST(ZipReaderSamples, ZstdAndBzip2RepacksMatchTheOriginal) {
  auto original = read_zip_entries(read_sample("ofdrw-conv-999.ofd"));
  ASSERT_TRUE(original.has_value()) << original.error().display();
  // The repacks hold the file entries only: compare those.
  ZipEntries files;
  // Moving the entries out leaves `original` with hollow entries, so from here on `files` is what
  // to compare with.
  for (ZipEntry& e : *original) {
    if (!e.name.ends_with("/")) files.push_back(std::move(e));
  }
  ASSERT_EQ(files.size(), 24u);
  for (const char* name : {"derived/999-zstd.ofd", "derived/999-bzip2.ofd"}) {
    SCOPED_TRACE(name);
    auto repack = read_zip_entries(read_sample(name));
    ASSERT_TRUE(repack.has_value()) << repack.error().display();
    ZipEntries repack_files;
    for (ZipEntry& e : *repack) {
      if (!e.name.ends_with("/")) repack_files.push_back(std::move(e));
    }
    // The loop below looks up just the names of the original, so an extra entry in the repack
    // would show up only in this count.
    ASSERT_EQ(repack_files.size(), files.size());
    for (const ZipEntry& e : files) {
      // Looking up by name lets the repack hold its entries in another order.
      const ZipEntry* other = find_zip_entry(repack_files, e.name);
      ASSERT_NE(other, nullptr) << e.name;
      EXPECT_EQ(other->data, e.data) << e.name;
    }
  }
}

}  // namespace
}  // namespace ofd
