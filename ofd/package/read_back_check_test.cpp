// The read-back check: an archive that would not open again, or not as it
// was written, is refused with the reason; the reader's limits are the ones
// checked; and a save whose archive is spoiled on the way replaces nothing.
#include "ofd/package/read_back_check.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ofd/package/testing/sample_file.h"
#include "ofd/package/testing/temp_dir.h"
#include "ofd/package/zip_archive.h"
#include "ofd/package/zip_writer.h"

namespace ofd {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::TempDir;

ZipEntry entry(std::string name, std::string_view text) {
  return ZipEntry{std::move(name), std::vector<std::uint8_t>(text.begin(), text.end())};
}

// An archive as the writer makes it, with the directory it wrote.
struct Written {
  std::vector<std::uint8_t> bytes;
  std::vector<internal::StoredEntry> records;  // names point into `bytes`

  // Where the directory record of entry `i` starts.
  std::size_t directory_record(std::size_t i) const {
    const std::size_t end = bytes.size() - 22;
    std::size_t at = u32(end + 16);
    for (std::size_t k = 0; k < i; ++k) at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
    return at;
  }
  std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8); }
  std::uint32_t u32(std::size_t at) const { return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16; }
};

Written write_archive(const ZipEntries& entries) {
  TempDir dir;
  const fs::path target = dir.path() / "a.ofd";
  const Status status = write_zip_file(target, entries);
  EXPECT_TRUE(status.has_value()) << status.error().display();
  Written w{testing::read_file_bytes(target), {}};
  auto records = internal::read_central_directory(w.bytes);
  EXPECT_TRUE(records.has_value());
  if (records) w.records = std::move(*records);
  return w;
}

const ZipEntries kEntries = {
    entry("OFD.xml", "<ofd:OFD/>"),
    entry("Doc_0/Pages/Page_0/Content.xml", "<ofd:Page/>"),
    entry("Doc_0/Attachs/附件.txt", "notes"),
};

TEST(ReadBackCheck, AnArchiveThatWouldNotOpenAsWrittenIsRefusedWithTheReason) {
  struct Case {
    const char* what;
    std::function<void(Written&)> spoil;
    const char* reason;  // nullptr: passes
  };
  const Case cases[] = {
      {"as written", [](Written&) {}, nullptr},
      {"a local header names another entry", [](Written& w) { w.bytes[w.records[1].local_header_offset + 30] = 'X'; },
       "entry \"Doc_0/Pages/Page_0/Content.xml\" has a local header of another name"},
      {"a local header's CRC-32 differs", [](Written& w) { w.bytes[w.records[1].local_header_offset + 14] ^= 0xFF; },
       "entry \"Doc_0/Pages/Page_0/Content.xml\" has a local header that disagrees with the directory"},
      {"a local header's method differs", [](Written& w) { w.bytes[w.records[0].local_header_offset + 8] = 0; },
       "entry \"OFD.xml\" has a local header that disagrees with the directory"},
      {"a name flagged UTF-8 holds a control byte in the directory",
       [](Written& w) { w.bytes[w.directory_record(2) + 46 + 6] = 0x01; }, "Zip archive inconsistent"},
      {"two directory records point at one entry's data",
       [](Written& w) {
         const std::size_t at = w.directory_record(2) + 42;
         for (int i = 0; i < 4; ++i) w.bytes[at + i] = w.bytes[w.directory_record(1) + 42 + i];
       },
       "entries 1 and 2 share the data at offset"},
      {"the end record is cut short", [](Written& w) { w.bytes.pop_back(); }, "Not a zip archive"},
      {"the directory declares another size", [](Written& w) { w.bytes[w.directory_record(0) + 24] ^= 0x01; },
       "entry \"OFD.xml\" reads back with other sizes, CRC-32 or method"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Written original = write_archive(kEntries);
    ASSERT_EQ(original.records.size(), kEntries.size());
    Written spoilt = original;
    c.spoil(spoilt);
    // What the writer meant is what it recorded, not what the spoilt bytes say.
    const Status checked = check_read_back(spoilt.bytes, original.records);
    if (!c.reason) {
      EXPECT_TRUE(checked.has_value()) << checked.error().display();
      continue;
    }
    ASSERT_FALSE(checked.has_value());
    EXPECT_THAT(checked.error().display(), HasSubstr("ZIP archive error: the saved package would not open: "));
    EXPECT_THAT(checked.error().display(), HasSubstr(c.reason));
  }
}

// The limits checked on save are those the reader applies on open: for each
// case the check refuses exactly when the reader would, and says which.
TEST(ReadBackCheck, RefusesExactlyWhatTheReaderWouldRefuse) {
  const Written w = write_archive({entry("a", std::string(10, 'a')), entry("c", ""), entry("b", std::string(20, 'b'))});
  struct Case {
    ZipLimits limits;
    const char* reason;  // nullptr: within the limits
  };
  const Case cases[] = {
      {{.max_entries = 3, .max_entry_size = 20, .max_total_size = 30}, nullptr},
      {{.max_entries = 2, .max_entry_size = 20, .max_total_size = 30},
       "the saved package would not open: it would hold 3 entries, more than the limit of 2"},
      {{.max_entries = 3, .max_entry_size = 19, .max_total_size = 30},
       "the saved package would not open: entry \"b\" would hold 20 bytes, more than the limit of 19 bytes per entry"},
      {{.max_entries = 3, .max_entry_size = 20, .max_total_size = 29},
       "the saved package would not open: its entries would hold 30 bytes in all, more than the limit of 29 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason ? c.reason : "within");
    const Status checked = check_read_back(w.bytes, w.records, c.limits);
    EXPECT_EQ(checked.has_value(), ZipArchive::open(w.bytes, c.limits).has_value());
    if (c.reason) {
      ASSERT_FALSE(checked.has_value());
      EXPECT_EQ(checked.error().display(), std::string("ZIP archive error: ") + c.reason);
    } else {
      EXPECT_TRUE(checked.has_value()) << checked.error().display();
    }
  }
}

// Names read back as the reader reads them anywhere: a name holding NUL
// bytes (which a package can carry and a save copies) is seen with spaces
// for them, in the package saved as in the one it came from.
TEST(ReadBackCheck, ANameHoldingNulBytesReadsBackAsTheReaderSawIt) {
  TempDir dir;
  const fs::path target = dir.path() / "a.ofd";
  const ZipEntries entries = {entry("OFD.xml", "<ofd:OFD/>"), entry(std::string("Doc_0/C\x01\0\0nt.xml", 16), "x")};
  const Status written = write_zip_file(target, entries);
  ASSERT_TRUE(written.has_value()) << written.error().display();
  auto archive = ZipArchive::open(testing::read_file_bytes(target));
  ASSERT_TRUE(archive.has_value()) << archive.error().display();
  EXPECT_EQ(archive->entries().at(1).name, "Doc_0/C\x01  nt.xml");
}

// The net under the writer: bytes that land in the temporary file behind the
// writer's back (here: garbage far past the archive, so that no end record
// is found) make the save fail, the target stays as it was and the
// temporary file goes.
TEST(ReadBackCheck, ASaveWhoseArchiveIsSpoiltReplacesNothing) {
  TempDir dir;
  const fs::path target = dir.path() / "doc.ofd";
  const std::string original = "the user's document, as it was";
  std::ofstream(target, std::ios::binary) << original;

  const std::string text = "<ofd:Page/>";
  std::vector<ZipEntrySource> sources(2);
  sources[0].name = "OFD.xml";
  sources[0].bytes = {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
  sources[1].name = "Doc_0/Pages/Page_0/Content.xml";
  sources[1].produce = [&]() -> Result<std::vector<std::uint8_t>> {
    for (const auto& e : fs::directory_iterator(dir.path())) {
      if (e.path() == target) continue;
      const int fd = ::open(e.path().c_str(), O_WRONLY | O_CLOEXEC);
      EXPECT_GE(fd, 0) << e.path();
      const std::vector<std::uint8_t> garbage(128 << 10, 0x5A);
      EXPECT_EQ(::pwrite(fd, garbage.data(), garbage.size(), 4 << 20), static_cast<ssize_t>(garbage.size()));
      ::close(fd);
    }
    return std::vector<std::uint8_t>(text.begin(), text.end());
  };

  const auto written = write_zip_entries(target, sources);
  ASSERT_FALSE(written.has_value());
  EXPECT_THAT(written.error().display(), HasSubstr("the saved package would not open: "));
  const std::vector<std::uint8_t> after = testing::read_file_bytes(target);
  EXPECT_EQ(std::string(after.begin(), after.end()), original);
  EXPECT_THAT(dir.listing(), ElementsAre("doc.ofd"));
}

}  // namespace
}  // namespace ofd
