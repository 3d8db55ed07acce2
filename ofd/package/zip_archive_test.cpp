// The lazily read archive: what opening checks, what waits for a read, and
// the compressed bytes a save copies.
#include "ofd/package/zip_archive.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ofd/package/testing/zip_builder.h"

namespace ofd {
namespace {

using test::RawZipEntry;
using test::ZipBuilder;
using test::ZipMethod;
using ::testing::HasSubstr;

std::string text_of(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::vector<std::uint8_t> bytes_of(std::string_view text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

// A damaged entry no longer fails the open: it fails when it is read, with
// the same check and message as before, and the others read as ever.
TEST(ZipArchive, DamagedEntryFailsOnlyWhenRead) {
  const std::string good(100'000, 'g');
  const auto payload = bytes_of("page");
  auto wrong_crc = RawZipEntry{"Doc_0/Pages/Page_1/Content.xml", payload, 0, test::crc_of(payload) ^ 1, 4};
  auto truncated = RawZipEntry{"Doc_0/Pages/Page_2/Content.xml",
                               test::deflate_raw(bytes_of(good)), 8, test::crc_of(bytes_of(good)),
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
    auto liar = RawZipEntry{"bomb", test::deflate_raw(big), 8, test::crc_of(big), 10};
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
  EXPECT_EQ(deflated->crc, test::crc_of(bytes_of(text)));
  EXPECT_EQ(deflated->compressed, test::deflate_raw(bytes_of(text)));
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

}  // namespace
}  // namespace ofd
