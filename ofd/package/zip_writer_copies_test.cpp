// The ZIP writer's copies of entries it cannot read the plain way: bytes it
// cannot inflate and deflate again (encrypted, or in a method not decoded
// here) keep their record, so that whatever reads them later (a password's
// check, the method inside) still can; bytes that cannot be read at all are
// left out and named, and the rest of the archive is written.
#include <stdlib.h>
#include <zip.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ofd/package/testing/libzip_entry.h"
#include "ofd/package/testing/sample_file.h"
#include "ofd/package/testing/zip_builder.h"
#include "ofd/package/zip_archive.h"
#include "ofd/package/zip_writer.h"

namespace ofd {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Where the name `name` stands in the local header (first) and in the
// directory record (second) of an archive ZipBuilder made.
std::pair<std::size_t, std::size_t> name_places(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  const auto first = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
  const auto second = std::search(first + 1, bytes.end(), name.begin(), name.end());
  return {static_cast<std::size_t>(first - bytes.begin()), static_cast<std::size_t>(second - bytes.begin())};
}

testing::ZipBuilder with_neighbours() {
  testing::ZipBuilder zip;
  zip.add("keep.xml", "<kept>a neighbour that is read the plain way</kept>", testing::ZipMethod::kStore);
  return zip;
}

// "odd.bin" stored, declaring 1 MiB that the file does not hold.
std::vector<std::uint8_t> past_the_end() {
  std::vector<std::uint8_t> bytes = with_neighbours().add("odd.bin", "short", testing::ZipMethod::kStore).build();
  const auto [local, record] = name_places(bytes, "odd.bin");
  for (std::size_t at : {local - 30 + 18, local - 30 + 22, record - 46 + 20, record - 46 + 24}) {
    put32(bytes, at, 1 << 20);
  }
  return bytes;
}

// "odd.bin"'s directory record points into the bytes of "keep.xml".
std::vector<std::uint8_t> pointing_into_another() {
  std::vector<std::uint8_t> bytes = with_neighbours().add("odd.bin", "elsewhere", testing::ZipMethod::kStore).build();
  const auto [local, record] = name_places(bytes, "odd.bin");
  (void)local;
  const std::size_t keep_data = 30 + std::strlen("keep.xml");
  put32(bytes, record - 46 + 42, static_cast<std::uint32_t>(keep_data + 8));
  return bytes;
}

// "odd.bin" in LZMA (method 14): bytes no one here decodes.
std::vector<std::uint8_t> lzma() {
  testing::RawZipEntry odd;
  odd.name = "odd.bin";
  odd.method = 14;
  odd.payload = {9, 20, 5, 0, 0x5d, 0, 0, 0x80, 0, 0, 0x30, 0xee, 0x00, 0x11, 0x42};
  odd.crc = 0x12345678;
  odd.size = 40;
  return with_neighbours().add_raw(odd).build();
}

TEST(ZipWriterCopies, KeepTheRecordOfWhatTheyCannotInflateAndLeaveOutWhatTheyCannotRead) {
  const std::string secret = "an attachment only its owner reads, an attachment only its owner reads";
  struct Case {
    const char* what;
    std::vector<std::uint8_t> archive;
    const char* password;  // to read "odd.bin" back with; null: its stored bytes are compared
    bool left_out;
  };
  const Case cases[] = {
      {"traditional encryption with a data descriptor",
       testing::with_encrypted_entry(with_neighbours().build(), "odd.bin", secret, ZIP_EM_TRAD_PKWARE, "pw"), "pw",
       false},
      {"WinZip AES", testing::with_encrypted_entry(with_neighbours().build(), "odd.bin", secret, ZIP_EM_AES_256, "pw"),
       "pw", false},
      {"LZMA", lzma(), nullptr, false},
      {"stored bytes past the end of the file", past_the_end(), nullptr, true},
      {"a record pointing into another entry's bytes", pointing_into_another(), nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto archive = ZipArchive::open(c.archive);
    ASSERT_TRUE(archive.has_value()) << archive.error().display();
    std::vector<ZipEntrySource> sources;
    for (std::size_t i = 0; i < archive->entries().size(); ++i) {
      sources.push_back(ZipEntrySource{archive->entries()[i].name, {}, {}, &*archive, i});
    }
    const std::vector<std::uint8_t> made = testing::bytes_of("<made/>");
    sources.push_back(ZipEntrySource{"made.xml", made, {}, nullptr, 0});
    std::string tmpl = (fs::temp_directory_path() / "zip_writer_copies.XXXXXX").string();
    const fs::path dir = ::mkdtemp(tmpl.data());
    const fs::path target = dir / "copy.zip";
    // A time unlike the entries' own: a copy that kept the writer's would
    // fail the traditional header's check.
    auto written = write_zip_entries(target, sources, std::time_t{978307200});
    const auto bytes = testing::read_file_bytes(target);
    fs::remove_all(dir);
    ASSERT_TRUE(written.has_value()) << written.error().display();

    auto back = ZipArchive::open(bytes);
    ASSERT_TRUE(back.has_value()) << back.error().display();
    std::vector<std::string> names;
    for (const ZipEntryInfo& e : back->entries()) names.push_back(e.name);
    std::string why;
    EXPECT_EQ(testing::libzip_text(bytes, "made.xml", nullptr, &why), "<made/>") << why;
    EXPECT_EQ(testing::libzip_text(bytes, "keep.xml", nullptr, &why), "<kept>a neighbour that is read the plain way</kept>") << why;
    if (c.left_out) {
      EXPECT_THAT(written->left_out, ElementsAre("odd.bin"));
      EXPECT_THAT(names, ElementsAre("keep.xml", "made.xml"));
      continue;
    }
    EXPECT_THAT(written->left_out, IsEmpty());
    ASSERT_THAT(names, ElementsAre("keep.xml", "odd.bin", "made.xml"));
    if (c.password != nullptr) {
      EXPECT_EQ(testing::libzip_text(bytes, "odd.bin", c.password, &why), secret) << why;
    } else {
      auto original = archive->read_raw(1);
      auto copied = back->read_raw(1);
      ASSERT_TRUE(original && copied);
      EXPECT_EQ(copied->method, original->method);
      EXPECT_EQ(copied->crc, original->crc);
      EXPECT_EQ(copied->size, original->size);
      EXPECT_EQ(copied->compressed, original->compressed);
    }
  }
}

}  // namespace
}  // namespace ofd
