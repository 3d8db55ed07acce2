// The lazily read archive: what opening checks, what waits for a read, and
// the compressed bytes a save copies.
#include "ofd/package/zip_archive.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ofd/package/testing/zip_builder.h"

namespace ofd {
namespace {

using testing::RawZipEntry;
using testing::ZipBuilder;
using testing::ZipMethod;
using ::testing::HasSubstr;

std::string text_of(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::vector<std::uint8_t> bytes_of(std::string_view text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

// A damaged entry no longer fails the open: it fails when it is read, with
// the same check and message as before, and the others read as ever.
TEST(ZipArchive, DamagedEntryFailsOnlyWhenRead) {
  const std::string good(100'000, 'g');
  const auto payload = bytes_of("page");
  auto wrong_crc = RawZipEntry{"Doc_0/Pages/Page_1/Content.xml", payload, 0, testing::crc_of(payload) ^ 1, 4};
  auto truncated = RawZipEntry{"Doc_0/Pages/Page_2/Content.xml",
                               testing::deflate_raw(bytes_of(good)), 8, testing::crc_of(bytes_of(good)),
                               static_cast<std::uint32_t>(good.size())};
  truncated.payload.resize(truncated.payload.size() / 2);
  const auto bytes = ZipBuilder()
                         .add("OFD.xml", "<ofd/>")
                         .add("Doc_0/Pages/Page_0/Content.xml", good)
                         .add_raw(wrong_crc)
                         .add_raw(truncated)
                         .build();
  auto archive = ZipArchive::open(bytes);
  ASSERT_TRUE(archive.has_value()) << archive.error().display();
  ASSERT_EQ(archive->entries().size(), 4u);
  EXPECT_EQ(archive->entries()[1].size, good.size());

  auto first = archive->read(1);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(text_of(*first), good);

  struct Case {
    std::size_t index;
    const char* message;
  };
  for (const Case& c : {Case{2, "CRC error"}, Case{3, "truncated compressed data"}}) {
    auto read = archive->read(c.index);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().kind(), OfdError::Kind::kIo);
    EXPECT_THAT(read.error().display(), HasSubstr(c.message));
    EXPECT_THAT(read.error().display(), HasSubstr(archive->entries()[c.index].name));
  }
}

// The bounds that declared sizes already break refuse the archive at open;
// a size that lies low is caught when the entry is read.
TEST(ZipArchive, BoundsHoldBeforeAndDuringReads) {
  ZipLimits small;
  small.max_entry_size = 1000;
  small.max_total_size = 1500;
  const std::string k(800, 'k');
  {
    auto archive = ZipArchive::open(ZipBuilder().add("a", k).add("b", k).build(), small);
    ASSERT_FALSE(archive.has_value());
    EXPECT_THAT(archive.error().display(), HasSubstr("past the limit of 1500 bytes in all"));
  }
  {
    auto archive = ZipArchive::open(ZipBuilder().add("a", std::string(1001, 'x')).build(), small);
    ASSERT_FALSE(archive.has_value());
    EXPECT_THAT(archive.error().display(), HasSubstr("limit of 1000 bytes per entry"));
  }
  {
    const auto big = bytes_of(std::string(100'000, 'b'));
    auto liar = RawZipEntry{"bomb", testing::deflate_raw(big), 8, testing::crc_of(big), 10};
    auto archive = ZipArchive::open(ZipBuilder().add_raw(liar).build());
    ASSERT_TRUE(archive.has_value());
    auto read = archive->read(0);
    ASSERT_FALSE(read.has_value());
    EXPECT_THAT(read.error().display(), HasSubstr("inflates past its declared size of 10 bytes"));
  }
}

// The raw form of an entry is what the archive stores: it inflates to the
// entry's bytes, and stored entries come back as they are.
TEST(ZipArchive, RawEntriesAreTheStoredBytes) {
  const std::string text(50'000, 'r');
  const auto bytes = ZipBuilder().add("d.xml", text, ZipMethod::kDeflate).add("s.xml", "plain", ZipMethod::kStore).build();
  auto archive = ZipArchive::open(bytes);
  ASSERT_TRUE(archive.has_value());
  auto deflated = archive->read_raw(0);
  ASSERT_TRUE(deflated.has_value());
  EXPECT_EQ(deflated->method, 8);
  EXPECT_EQ(deflated->size, text.size());
  EXPECT_EQ(deflated->crc, testing::crc_of(bytes_of(text)));
  EXPECT_EQ(deflated->compressed, testing::deflate_raw(bytes_of(text)));
  EXPECT_LT(deflated->compressed.size(), text.size() / 10);
  auto stored = archive->read_raw(1);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->method, 0);
  EXPECT_EQ(text_of(stored->compressed), "plain");
}

TEST(ZipArchive, RawBytesPassInPiecesAndASinkFailureStops) {
  std::string text;
  for (int i = 0; i < 200000; ++i) text += static_cast<char>('a' + (i * 7919) % 26);
  const auto bytes = ZipBuilder().add("big.xml", text, ZipMethod::kStore).build();
  auto archive = ZipArchive::open(bytes);
  ASSERT_TRUE(archive.has_value());
  std::vector<std::uint8_t> joined;
  std::size_t pieces = 0;
  ASSERT_TRUE(archive->read_raw_to(0, [&](std::span<const std::uint8_t> piece) -> Status {
    EXPECT_LE(piece.size(), std::size_t{256} << 10);
    joined.insert(joined.end(), piece.begin(), piece.end());
    ++pieces;
    return ok();
  }).has_value());
  EXPECT_EQ(joined, archive->read_raw(0)->compressed);
  EXPECT_EQ(text_of(joined), text);

  std::size_t calls = 0;
  auto stopped = archive->read_raw_to(0, [&](std::span<const std::uint8_t>) -> Status {
    ++calls;
    return std::unexpected(OfdError::io(LibraryError{"test", 1, "disk full"}));
  });
  ASSERT_FALSE(stopped.has_value());
  EXPECT_EQ(calls, 1u);
  EXPECT_NE(stopped.error().display().find("disk full"), std::string::npos);
}

// The bytes a save copies in place are exactly what the archive stores, for
// every method and past 65,535 entries; an entry whose local header does not
// agree with the directory, or that is encrypted, is not placed (its copy
// goes through the reader).
TEST(ZipArchive, StoredBytesAreTheRawBytesInPlace) {
  const std::string text(50'000, 'r');
  ZipBuilder plain;
  plain.add("d.xml", text, ZipMethod::kDeflate).add("s.xml", "plain", ZipMethod::kStore).add("z.xml", text, ZipMethod::kZstd);
  plain.add("empty", "", ZipMethod::kStore);
  ZipBuilder many;
  for (int i = 0; i < 70'000; ++i) many.add("e" + std::to_string(i), std::to_string(i), ZipMethod::kStore);
  // A byte of the local header's copy of the name, found after the header.
  auto local_name_byte = [](std::vector<std::uint8_t>& bytes, std::string_view name) -> std::uint8_t& {
    const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    return *at;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> unplaced;
  };
  std::vector<Case> cases;
  cases.push_back({"every method", plain.build(), {}});
  cases.push_back({"70,000 entries", many.build(), {}});
  cases.push_back({"a local header naming another entry", plain.build(), {1}});
  local_name_byte(cases.back().bytes, "s.xml") = 'S';
  cases.push_back({"an encrypted entry", plain.build(), {0}});
  {
    std::vector<std::uint8_t>& b = cases.back().bytes;
    const std::string central = "PK\x01\x02";
    const auto record = std::search(b.begin(), b.end(), central.begin(), central.end());
    ASSERT_NE(record, b.end());
    record[8] |= 1;
  }
  ZipLimits roomy;
  roomy.max_entries = 100'000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto archive = ZipArchive::open(c.bytes, roomy);
    ASSERT_TRUE(archive.has_value()) << archive.error().display();
    for (std::size_t i = 0; i < archive->entries().size(); ++i) {
      const auto stored = archive->stored_bytes(i);
      if (std::find(c.unplaced.begin(), c.unplaced.end(), i) != c.unplaced.end()) {
        EXPECT_FALSE(stored.has_value()) << i;
        continue;
      }
      ASSERT_TRUE(stored.has_value()) << i;
      if (i % 997 != 0 && i + 1 != archive->entries().size()) continue;  // spot checks of the long one
      auto raw = archive->read_raw(i);
      ASSERT_TRUE(raw.has_value()) << i;
      EXPECT_TRUE(std::equal(stored->begin(), stored->end(), raw->compressed.begin(), raw->compressed.end())) << i;
    }
  }
}

// Directory records that share one local entry would have its data read
// and saved once per record: such an archive is refused at open.
TEST(ZipArchive, RecordsSharingOneLocalEntryAreRefused) {
  ZipBuilder zip;
  zip.add("OFD.xml", "<x/>");
  zip.add("big.bin", std::string(1000, 'a'));
  for (int i = 0; i < 3; ++i) {
    RawZipEntry copy = zip.last();
    copy.name = "copy" + std::to_string(i) + ".bin";
    copy.shares_data_of = 1;
    zip.add_raw(std::move(copy));
  }
  auto archive = ZipArchive::open(zip.build());
  ASSERT_FALSE(archive.has_value());
  EXPECT_EQ(archive.error().kind(), OfdError::Kind::kZip);
  EXPECT_NE(archive.error().display().find("entries 1 and 2 share the data"), std::string::npos)
      << archive.error().display();
}

}  // namespace
}  // namespace ofd
