// The ZIP reader over small hand-made archives, broken ones above all.
#include "ofd/package/zip_reader.h"

#include <chrono>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ofd/package/testing/zip_builder.h"
#include "ofd/package/zip_archive.h"

namespace ofd {
namespace {

using testing::RawZipEntry;
using testing::ZipBuilder;
using testing::ZipMethod;
using ::testing::HasSubstr;

std::string text_of(const ZipEntry& e) { return std::string(e.data.begin(), e.data.end()); }

TEST(ZipReader, ReadsEveryMethodInArchiveOrderKeepingDuplicates) {
  const std::string big(200'000, 'x');  // spans several read chunks
  const auto bytes = ZipBuilder()
                         .add("OFD.xml", "<ofd/>", ZipMethod::kStore)
                         .add("Doc_0/", "", ZipMethod::kStore)
                         .add("Doc_0/Document.xml", big, ZipMethod::kDeflate)
                         .add("Doc_0/Res.xml", big + "z", ZipMethod::kZstd)
                         .add("OFD.xml", "second", ZipMethod::kDeflate)
                         .add("empty.zst", "", ZipMethod::kZstd)
                         .build();
  auto entries = read_zip_entries(bytes);
  ASSERT_TRUE(entries.has_value()) << entries.error().display();
  ASSERT_EQ(entries->size(), 6u);
  EXPECT_EQ((*entries)[0].name, "OFD.xml");
  EXPECT_EQ(text_of((*entries)[0]), "<ofd/>");
  EXPECT_EQ((*entries)[1].name, "Doc_0/");
  EXPECT_TRUE((*entries)[1].data.empty());
  EXPECT_EQ(text_of((*entries)[2]), big);
  EXPECT_EQ(text_of((*entries)[3]), big + "z");
  EXPECT_EQ(text_of((*entries)[4]), "second");
  EXPECT_TRUE((*entries)[5].data.empty());
  // The first of two equal names is the one found.
  EXPECT_EQ(text_of(*find_zip_entry(*entries, "OFD.xml")), "<ofd/>");
  // The lookup is case-sensitive, and a miss gives nullptr rather than an error.
  EXPECT_EQ(find_zip_entry(*entries, "ofd.xml"), nullptr);
}

TEST(ZipReader, NamesAreUtf8WhateverTheFlagSays) {
  struct Case {
    const char* raw;
    bool utf8_flag;
    const char* expected;
  };
  // The bytes D6 D0 CE C4 are 中文 in GBK but are not valid UTF-8, which is how a name without the
  // flag can be told apart from the unflagged UTF-8 one. The 95 5C case fixes an order: replacing
  // "\" with "/" on the raw GBK bytes would cut 昞 in half, so the separators have to be told from
  // second bytes by decoding.
  const Case cases[] = {
      {"Doc_0/\xD6\xD0\xCE\xC4.xml", false, "Doc_0/中文.xml"},  // GBK, no flag
      {"Doc_0/中文.xml", false, "Doc_0/中文.xml"},              // UTF-8, no flag
      {"Doc_0/中文.xml", true, "Doc_0/中文.xml"},
      {"Res/\x81\x30\x81\x30.png", false, "Res/\xC2\x80.png"},  // GB18030 four-byte form
      {"../evil.xml", true, "../evil.xml"},                    // kept verbatim, never extracted
      // "\" written for the separator, in a UTF-8 name and in a GBK one;
      // a GBK character whose second byte is 0x5C keeps it
      {"Doc_0\\Res\\", true, "Doc_0/Res/"},
      {"Doc_0\\Pages\\\xD6\xD0.xml", false, "Doc_0/Pages/中.xml"},
      {"Doc_0/\x95\x5C.xml", false, "Doc_0/昞.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    RawZipEntry e;
    e.name = c.raw;
    e.utf8_flag = c.utf8_flag;
    // The entry carries no payload, yet its CRC is still checked on reading, so it has to be the
    // CRC of zero bytes.
    e.crc = testing::crc_of({});
    auto entries = read_zip_entries(ZipBuilder().add_raw(e).build());
    ASSERT_TRUE(entries.has_value()) << entries.error().display();
    EXPECT_EQ((*entries)[0].name, c.expected);
  }
}

// A name in neither encoding costs nothing but its reading: the entry is
// there, under its raw bytes, and reads like any other.
TEST(ZipReader, UndecodableNameKeepsItsRawBytes) {
  RawZipEntry e;
  e.name = "bad\xFF\xFF.xml";  // 0xFF starts no GB18030 sequence
  e.utf8_flag = false;
  e.payload = testing::bytes_of("kept");
  e.crc = testing::crc_of(e.payload);
  // Must equal the length of "kept", or the read would fail on the declared size and not tell
  // anything about the name.
  e.size = 4;
  const auto bytes = ZipBuilder().add("OFD.xml", "<ofd/>").add_raw(e).build();
  // The archive is opened directly as well as through read_zip_entries because name_decoded
  // belongs to the archive's entry list; a ZipEntry has just the name and the data.
  auto archive = ZipArchive::open(bytes);
  ASSERT_TRUE(archive.has_value()) << archive.error().display();
  ASSERT_EQ(archive->entries().size(), 2u);
  EXPECT_TRUE(archive->entries()[0].name_decoded);
  EXPECT_FALSE(archive->entries()[1].name_decoded);
  EXPECT_EQ(archive->entries()[1].name, "bad\xFF\xFF.xml");
  auto entries = read_zip_entries(bytes);
  ASSERT_TRUE(entries.has_value()) << entries.error().display();
  EXPECT_EQ(text_of((*entries)[1]), "kept");
}

TEST(ZipReader, NotAnArchiveIsAZipError) {
  const auto good = ZipBuilder().add("OFD.xml", "<ofd/>").build();
  // The end record takes 22 bytes when the archive has no comment, so cutting 10 leaves the
  // directory and the entry whole but no complete record from which to find them.
  const std::vector<std::vector<std::uint8_t>> inputs = {
      {},
      testing::bytes_of("<?xml version=\"1.0\"?><ofd:OFD/>"),
      std::vector<std::uint8_t>(good.begin(), good.end() - 10),  // end record cut
  };
  for (const auto& input : inputs) {
    auto entries = read_zip_entries(input);
    ASSERT_FALSE(entries.has_value());
    // The failure comes from opening, before an entry is read, hence kZip and not the kIo that
    // damaged entries give.
    EXPECT_EQ(entries.error().kind(), OfdError::Kind::kZip);
    EXPECT_THAT(entries.error().display(), HasSubstr("ZIP archive error: "));
  }
}

// Damaged entries: every one fails with Io naming the entry.
TEST(ZipReader, DamagedEntryIsAnIoErrorNamingIt) {
  struct Case {
    const char* what;
    ZipMethod method;
    void (*tamper)(RawZipEntry&);
    const char* message;
  };
  // The content is 5000 + 3 = 5003 bytes, so taking one off the size gives the 5002 in the
  // messages. Setting the first deflate byte to 0xFF makes its low three bits announce a final
  // block of the reserved type 3, which no inflater can accept.
  const Case cases[] = {
      {"bad CRC, deflate", ZipMethod::kDeflate, [](RawZipEntry& e) { e.crc ^= 1; }, "CRC"},
      {"bad CRC, stored", ZipMethod::kStore, [](RawZipEntry& e) { e.crc ^= 1; }, "CRC"},
      {"bad CRC, zstd", ZipMethod::kZstd, [](RawZipEntry& e) { e.crc ^= 1; }, "CRC"},
      {"size too small, zstd", ZipMethod::kZstd, [](RawZipEntry& e) { e.size -= 1; },
       "inflates past its declared size of 5002 bytes"},
      {"size too large, zstd", ZipMethod::kZstd, [](RawZipEntry& e) { e.size += 1; }, "declared size"},
      {"size too small, deflate", ZipMethod::kDeflate, [](RawZipEntry& e) { e.size -= 1; },
       "inflates past its declared size of 5002 bytes"},
      {"size too small, stored", ZipMethod::kStore, [](RawZipEntry& e) { e.size -= 1; }, ""},
      {"size too large, deflate", ZipMethod::kDeflate, [](RawZipEntry& e) { e.size += 1; }, ""},
      {"corrupt deflate stream", ZipMethod::kDeflate,
       [](RawZipEntry& e) { e.payload[0] = 0xFF; }, ""},
      {"truncated zstd frame", ZipMethod::kZstd,
       [](RawZipEntry& e) { e.payload.resize(e.payload.size() - 3); }, "truncated"},
      {"zstd garbage", ZipMethod::kZstd,
       [](RawZipEntry& e) { e.payload = testing::bytes_of("not a zstd frame"); }, "zstd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZipBuilder builder;
    // The intact OFD.xml comes first, so the error must name the second entry, and a good entry
    // before it does not turn the result into a partial list.
    builder.add("OFD.xml", "<ofd/>").add("Doc_0/Pages/Page_0/Content.xml",
                                          std::string(5000, 'p') + "end", c.method);
    // The entry is already compressed when it is tampered with, so a changed size or CRC disagrees
    // with the payload instead of being worked out afresh. This has to happen before build()
    // writes the archive.
    c.tamper(builder.last());
    auto entries = read_zip_entries(builder.build());
    ASSERT_FALSE(entries.has_value());
    EXPECT_EQ(entries.error().kind(), OfdError::Kind::kIo);
    EXPECT_THAT(entries.error().display(),
                HasSubstr("I/O error: entry \"Doc_0/Pages/Page_0/Content.xml\": "));
    EXPECT_THAT(entries.error().display(), HasSubstr(c.message));
  }
}

// An unknown method is a failure of that entry, not of the archive: the kind is kIo and the name
// is in the message.
TEST(ZipReader, UnsupportedMethodIsAnIoError) {
  RawZipEntry e;
  e.name = "OFD.xml";
  e.method = 98;  // PPMd, which the reader does not offer
  e.payload = testing::bytes_of("xxxx");
  e.size = 4;
  auto entries = read_zip_entries(ZipBuilder().add_raw(e).build());
  ASSERT_FALSE(entries.has_value());
  EXPECT_EQ(entries.error().kind(), OfdError::Kind::kIo);
  EXPECT_THAT(entries.error().display(), HasSubstr("\"OFD.xml\""));
}

// Bombs: one that declares its size is refused before inflating; one that
// lies low stops as soon as it passes what it declared, whatever the method.
TEST(ZipReader, BombsStopAtTheirBound) {
  struct Case {
    ZipLimits limits;
    std::uint64_t size;
    std::uint32_t declared;
    const char* message;
  };
  // With the 1 MiB limit an honest 8 MiB entry breaks the per-entry bound by its declared size.
  // Declared as 1000 bytes it passes that check, and the inflating itself has to stop it. The last
  // two cases repeat this with the default 256 MiB limit and 300 MiB of content.
  const Case cases[] = {
      {{.max_entry_size = 1 << 20}, 8 << 20, 8 << 20, "larger than the limit of 1048576 bytes per entry"},
      {{.max_entry_size = 1 << 20}, 8 << 20, 1000, "inflates past its declared size of 1000 bytes"},
      {{}, 300 << 20, 300 << 20, "larger than the limit of 268435456 bytes per entry"},
      {{}, 300 << 20, 1024, "inflates past its declared size of 1024 bytes"},
  };
  for (ZipMethod method : {ZipMethod::kDeflate, ZipMethod::kZstd}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(method) << ": " << c.message);
      auto bytes = ZipBuilder()
                       .add("OFD.xml", "<ofd/>")
                       .add_raw(testing::zero_bomb("Doc_0/bomb.xml", method, c.size, c.declared))
                       .build();
      // Makes sure the bomb really is one: up to 300 MiB of content has to fit in an archive under
      // 2 MiB.
      ASSERT_LT(bytes.size(), 2u << 20);
      auto entries = read_zip_entries(bytes, c.limits);
      ASSERT_FALSE(entries.has_value());
      EXPECT_EQ(entries.error().kind(), OfdError::Kind::kIo);
      // The whole text is compared, so a bomb stopped by some other check, such as the CRC, does
      // not pass.
      EXPECT_EQ(entries.error().display(),
                std::string("I/O error: entry \"Doc_0/bomb.xml\": ") + c.message);
    }
  }
}

// Both bounds are inclusive. One entry of 1 MiB meets the entry limit and the total limit exactly,
// so a check that refused on equality in either place would fail here.
TEST(ZipReader, EntryOfExactlyTheBoundIsRead) {
  const ZipLimits limits{.max_entry_size = 1 << 20, .max_total_size = 1 << 20};
  auto bytes = ZipBuilder()
                   .add_raw(testing::zero_bomb("a", ZipMethod::kDeflate, 1 << 20, 1 << 20))
                   .build();
  auto entries = read_zip_entries(bytes, limits);
  ASSERT_TRUE(entries.has_value()) << entries.error().display();
  EXPECT_EQ((*entries)[0].data.size(), 1u << 20);
}

// Entries a, b and c add up to exactly 3 MiB = 3145728 bytes, which is still allowed; d would make
// it 4 MiB and is the one named. Each is far below the default entry limit, so the total alone can
// refuse them.
TEST(ZipReader, TotalBoundCountsEveryEntry) {
  const ZipLimits limits{.max_total_size = 3 << 20};
  ZipBuilder builder;
  for (const char* name : {"a", "b", "c", "d"}) {
    builder.add_raw(testing::zero_bomb(name, ZipMethod::kZstd, 1 << 20, 1 << 20));
  }
  auto entries = read_zip_entries(builder.build(), limits);
  ASSERT_FALSE(entries.has_value());
  EXPECT_EQ(entries.error().kind(), OfdError::Kind::kIo);
  EXPECT_EQ(entries.error().display(),
            "I/O error: entry \"d\": takes the archive past the limit of 3145728 bytes in all");
}

TEST(ZipReader, EntryCountBound) {
  // The default limit of 65,536 and one more. Both are past 65,535, the most that the 16-bit count
  // in the plain end record can hold, so a reader going by that field alone would get the number
  // wrong.
  for (std::size_t count : {std::size_t{65'536}, std::size_t{65'537}}) {
    SCOPED_TRACE(count);
    ZipBuilder builder;
    for (std::size_t i = 0; i < count; ++i) {
      builder.add("f" + std::to_string(i), "", ZipMethod::kStore);
    }
    auto entries = read_zip_entries(builder.build());
    if (count <= 65'536) {
      ASSERT_TRUE(entries.has_value()) << entries.error().display();
      EXPECT_EQ(entries->size(), count);
      // The names count from f0, so the last of 65,536 is f65535; finding it at the back shows
      // that the list is neither cut short nor reordered at its end.
      EXPECT_EQ(entries->back().name, "f65535");
    } else {
      ASSERT_FALSE(entries.has_value());
      // Too many entries is reported as kIo like the size limits, though the message speaks of the
      // archive and names no entry.
      EXPECT_EQ(entries.error().kind(), OfdError::Kind::kIo);
      EXPECT_THAT(entries.error().display(),
                  HasSubstr("archive lists 65537 entries, more than the limit of 65536"));
    }
  }
}

}  // namespace
}  // namespace ofd
