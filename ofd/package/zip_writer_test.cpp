// The ZIP writer: what it writes reads back whole, and a failed write leaves
// the old file as it was.
#include "ofd/package/zip_writer.h"

#include <grp.h>
#include <zip.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ofd/package/testing/sample_file.h"
#include "ofd/package/testing/temp_dir.h"
#include "ofd/package/testing/zip_builder.h"
#include "ofd/package/zip_archive.h"
#include "ofd/package/zip_reader.h"

namespace ofd {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The bytes are exactly those of the view: no terminating NUL is added, and "" gives an entry with
// an empty vector.
ZipEntry entry(std::string name, std::string_view text) {
  return ZipEntry{std::move(name), std::vector<std::uint8_t>(text.begin(), text.end())};
}

using testing::TempDir;

std::string file_text(const fs::path& path) {
  const std::vector<std::uint8_t> bytes = testing::read_file_bytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// The fields hold the raw values of one directory record. `time` and `date` stay packed in DOS
// form and `flags` is the whole general purpose word, so the tests mask or unpack what they need.
struct CentralRecord {
  std::string name;
  std::uint16_t method, time, date, flags;
};

// The central directory records of an archive, read straight from its bytes.
std::vector<CentralRecord> central_records(const std::vector<std::uint8_t>& b) {
  // ZIP numbers are little-endian and the shift binds tighter than the "or": the bytes 00 08 give
  // 0x0800.
  auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); };
  std::vector<CentralRecord> out;
  // The scan looks for the record signature at every offset instead of starting from the end
  // record, so an archive passed here must not hold "PK\1\2" in its entry data. 46 is the size of
  // a record's fixed part. Adding it to `i`, rather than subtracting it from the size, keeps the
  // test right for input shorter than one record.
  for (std::size_t i = 0; i + 46 <= b.size(); ++i) {
    if (b[i] != 'P' || b[i + 1] != 'K' || b[i + 2] != 1 || b[i + 3] != 2) continue;
    // Offsets count from the signature: flags at 8, method at 10, time at 12, date at 14, name
    // length at 28, and the name itself right after the fixed part, at 46.
    const std::uint16_t name_len = u16(i + 28);
    out.push_back({std::string(b.begin() + i + 46, b.begin() + i + 46 + name_len), u16(i + 10),
                   u16(i + 12), u16(i + 14), u16(i + 8)});
  }
  return out;
}

TEST(ZipWriter, WritesEveryEntryDeflatedWithUtcDosTime) {
  TempDir dir;
  const fs::path target = dir.path() / "out.ofd";
  std::string big;
  // `*` and `%` group from the left, so this is (i * 7) % 26. It steps through all 26 letters and
  // repeats after 26 bytes, which gives a large entry that deflates well.
  for (int i = 0; i < 100000; ++i) big += static_cast<char>('a' + i * 7 % 26);
  const ZipEntries entries = {
      entry("OFD.xml", "<ofd:OFD/>"),
      entry("Doc_0/Res/图片.png", "\x89PNG"),
      entry("Doc_0/empty.xml", ""),
      entry("Doc_0/big.xml", big),
  };
  // 2026-03-04 05:06:08 UTC, whatever the local time zone says.
  const char* old_tz = std::getenv("TZ");
  // The value is copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved_tz = old_tz ? old_tz : "";
  // Shanghai is eight hours ahead of UTC: a writer that used local time would stamp 13:06:08
  // instead of 05:06:08. tzset makes the C library take up the new zone.
  setenv("TZ", "Asia/Shanghai", 1);
  tzset();
  const Status written = write_zip_file(target, entries, std::time_t{1772600768});
  // The zone is restored before the first ASSERT, because a failing ASSERT returns from the test
  // and would leave the changed zone to the tests after it. A variable that was unset is unset
  // again, not set to "".
  if (old_tz) {
    setenv("TZ", saved_tz.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  ASSERT_TRUE(written.has_value()) << written.error().display();

  const auto bytes = testing::read_file_bytes(target);
  auto back = read_zip_entries(bytes);
  ASSERT_TRUE(back.has_value()) << back.error().display();
  // The comparison covers names, bytes and order, so it also shows that names already in normal
  // form pass through unchanged.
  EXPECT_EQ(*back, entries);
  const auto records = central_records(bytes);
  ASSERT_EQ(records.size(), entries.size());
  for (const CentralRecord& r : records) {
    SCOPED_TRACE(r.name);
    // 8 is deflate. It is expected of every entry, even of the empty one and the few bytes that
    // deflating cannot shrink.
    EXPECT_EQ(r.method, 8);
    // The year counts from 1980 in the top seven bits, then four bits of month and five of day: 46
    // << 9 | 3 << 5 | 4 is 23652.
    EXPECT_EQ(r.date, ((2026 - 1980) << 9) | (3 << 5) | 4);
    // DOS time has only five bits for the seconds and stores them halved, so 8 becomes 4. An even
    // second is used above so that nothing is lost to the halving.
    EXPECT_EQ(r.time, (5 << 11) | (6 << 5) | (8 / 2));
  }
  EXPECT_EQ(records[1].flags & 0x0800, 0x0800);  // the UTF-8 name is flagged
  EXPECT_THAT(dir.listing(), ElementsAre("out.ofd"));
}

// Every name reads back as written, in this reader and in libzip. libzip
// refuses a whole archive for one name flagged UTF-8 that holds a control
// byte, so such a name goes without the flag: its bytes say the same.
TEST(ZipWriter, EveryNameReadsBackAsWrittenInEveryReader) {
  struct Case {
    std::string name;
    bool flagged;
  };
  // A hex escape in a literal takes in every hex digit after it, so the character following one
  // must not be 0-9 or a-f; here it is a Chinese character, a dot or another escape.
  const Case cases[] = {
      {"OFD.xml", false},
      {"Doc_0/中文.xml", true},
      {"Doc_0/a\tb\r\n中.xml", true},  // the control bytes a flagged name may hold
      {"Doc_0/C\x01中.xml", false},
      {"Doc_0/\x1F中.xml", false},
      {"Doc_0/plain\x02.xml", false},
      {"Doc_0/\x80\x81\x82.bin", false},  // neither UTF-8 nor GB18030: as it came
  };
  TempDir dir;
  const fs::path target = dir.path() / "out.ofd";
  ZipEntries entries;
  for (const Case& c : cases) entries.push_back(entry(c.name, "x"));
  ASSERT_TRUE(write_zip_file(target, entries).has_value());

  const auto bytes = testing::read_file_bytes(target);
  const auto records = central_records(bytes);
  ASSERT_EQ(records.size(), std::size(cases));
  auto back = ZipArchive::open(bytes);
  ASSERT_TRUE(back.has_value()) << back.error().display();
  int error = 0;
  // ZIP_CHECKCONS adds libzip's stricter consistency checks to the open. A single name it refuses
  // makes the whole open fail, so the null check below covers all the cases together.
  zip_t* za = zip_open(target.c_str(), ZIP_CHECKCONS | ZIP_RDONLY, &error);
  ASSERT_NE(za, nullptr) << "libzip error " << error;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].flags & 0x0800, cases[i].flagged ? 0x0800 : 0);
    EXPECT_EQ(back->entries()[i].name, cases[i].name);
    // ZIP_FL_ENC_RAW returns the stored bytes. Without it libzip may convert an unflagged name
    // from a guessed encoding, and the comparison would no longer be with what was written. The
    // pointer belongs to `za`, so it is used before the discard.
    const char* name = zip_get_name(za, i, ZIP_FL_ENC_RAW);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name), cases[i].name);
  }
  zip_discard(za);
}

TEST(ZipWriter, NamesAreNormalisedAndTheLastOfOneNameWins) {
  TempDir dir;
  const fs::path target = dir.path() / "out.ofd";
  // "/OFD.xml" loses its slash and meets the fourth entry's name, so four entries become three and
  // "second" stands in the first place. In the third name the empty and "." segments go and ".."
  // takes Page_0 with it.
  const ZipEntries entries = {
      entry("/OFD.xml", "first"),
      entry("\\Doc_0\\Res\\a.png", "png"),
      entry("Doc_0//Pages/./Page_0/../Page_1/Content.xml", "page"),
      entry("OFD.xml", "second"),
  };
  ASSERT_TRUE(write_zip_file(target, entries).has_value());
  auto back = read_zip_entries(testing::read_file_bytes(target));
  ASSERT_TRUE(back.has_value());
  EXPECT_THAT(*back, ElementsAre(entry("OFD.xml", "second"), entry("Doc_0/Res/a.png", "png"),
                                 entry("Doc_0/Pages/Page_1/Content.xml", "page")));
}

TEST(ZipWriter, NormalizeEntryName) {
  struct Case {
    const char* in;
    const char* out;  // nullptr: refused
  };
  // In "Doc_0/../../evil.xml" the first ".." removes Doc_0 and the second finds nothing left to
  // remove, so the name is refused. "./." climbs nowhere but leaves no segment at all, which is
  // refused too. The space in "Images Fonts" is kept.
  const Case cases[] = {
      {"OFD.xml", "OFD.xml"},
      {"/Doc_0/Document.xml", "Doc_0/Document.xml"},
      {"Doc_0\\Res\\a.png", "Doc_0/Res/a.png"},
      {"Doc_0/Res/../Res/a.png", "Doc_0/Res/a.png"},
      {"Doc_0/Images Fonts/f.ttf", "Doc_0/Images Fonts/f.ttf"},
      {"../evil.xml", nullptr},
      {"Doc_0/../../evil.xml", nullptr},
      {"..\\evil.xml", nullptr},
      {"", nullptr},
      {"/", nullptr},
      {"./.", nullptr},
  };
  for (const Case& c : cases) {
    auto name = normalize_entry_name(c.in);
    if (c.out) {
      ASSERT_TRUE(name.has_value()) << c.in;
      EXPECT_EQ(*name, c.out);
    } else {
      ASSERT_FALSE(name.has_value()) << c.in;
      EXPECT_EQ(name.error().kind(), OfdError::Kind::kZip);
    }
  }
}

// Each failure leaves the file that was there byte for byte, and no
// temporary file beside it.
TEST(ZipWriter, FailedWriteLeavesTheOldFileWhole) {
  const auto original = testing::read_sample("ofdrw-conv-helloworld.ofd");
  ASSERT_FALSE(original.empty());
  const ZipEntries good = {entry("OFD.xml", "new")};
  struct Case {
    const char* what;
    ZipEntries entries;
    const char* message;
  };
  // The bad name comes second, after a good one, so the refusal has to hold for the whole list and
  // not just for its first entry.
  const Case cases[] = {
      {"a name leaving the package", {entry("OFD.xml", "x"), entry("../evil.xml", "x")},
       "\"../evil.xml\" leaves the package"},
      {"no entries", {}, "no entries to write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path target = dir.path() / "doc.ofd";
    // The stream is a temporary, destroyed at the end of this statement, so the old file is
    // flushed and closed before the write starts.
    std::ofstream(target, std::ios::binary)
        .write(reinterpret_cast<const char*>(original.data()), static_cast<std::streamsize>(original.size()));
    auto status = write_zip_file(target, c.entries);
    ASSERT_FALSE(status.has_value());
    EXPECT_EQ(status.error().kind(), OfdError::Kind::kZip);
    EXPECT_THAT(status.error().display(), HasSubstr(c.message));
    EXPECT_EQ(testing::read_file_bytes(target), original);
    EXPECT_THAT(dir.listing(), ElementsAre("doc.ofd"));
  }

  {
    SCOPED_TRACE("a target that is a directory");
    TempDir dir;
    const fs::path target = dir.path() / "doc.ofd";
    fs::create_directory(target);
    std::ofstream(target / "inside.txt") << "keep";
    auto status = write_zip_file(target, good);
    ASSERT_FALSE(status.has_value());
    // A target that cannot be opened for writing fails with Io. In the next case the target is
    // merely absent and it is the temporary file that cannot be made, which is a Zip error.
    EXPECT_EQ(status.error().kind(), OfdError::Kind::kIo);
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(testing::read_file_bytes(target / "inside.txt"), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_THAT(dir.listing(), ElementsAre("doc.ofd"));
  }
  {
    SCOPED_TRACE("a folder that does not exist");
    TempDir dir;
    auto status = write_zip_file(dir.path() / "missing" / "doc.ofd", good);
    ASSERT_FALSE(status.has_value());
    EXPECT_EQ(status.error().kind(), OfdError::Kind::kZip);
    EXPECT_TRUE(dir.listing().empty());
  }
}

TEST(ZipWriter, UnwritableFolderLeavesTheOldFileWhole) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  const auto original = testing::read_sample("ofdrw-conv-helloworld.ofd");
  TempDir dir;
  const fs::path target = dir.path() / "doc.ofd";
  std::ofstream(target, std::ios::binary)
      .write(reinterpret_cast<const char*>(original.data()), static_cast<std::streamsize>(original.size()));
  // Read and execute let the folder be listed and its files opened, but no name can be created or
  // renamed in it. doc.ofd itself stays writable, so the failure comes from the temporary file and
  // its kind is Zip.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  auto status = write_zip_file(target, {entry("OFD.xml", "new")});
  // Write permission comes back before the ASSERTs, which may return early, because files cannot
  // be removed from a read-only folder.
  fs::permissions(dir.path(), fs::perms::owner_all);
  ASSERT_FALSE(status.has_value());
  EXPECT_EQ(status.error().kind(), OfdError::Kind::kZip);
  EXPECT_EQ(testing::read_file_bytes(target), original);
  EXPECT_THAT(dir.listing(), ElementsAre("doc.ofd"));
}

TEST(ZipWriter, ReplacesAnExistingFile) {
  TempDir dir;
  const fs::path target = dir.path() / "doc.ofd";
  std::ofstream(target) << "old contents, not even a ZIP archive";
  ASSERT_TRUE(write_zip_file(target, {entry("OFD.xml", "new")}).has_value());
  auto back = read_zip_entries(testing::read_file_bytes(target));
  ASSERT_TRUE(back.has_value());
  EXPECT_THAT(*back, ElementsAre(entry("OFD.xml", "new")));
  EXPECT_THAT(dir.listing(), ElementsAre("doc.ofd"));
}

// Entries copied from a read archive keep their compressed bytes; entries
// made by a producer are made when written. What comes back is the same,
// whether the copies are written from where the archive holds them (in
// batches far past one write's pieces and bytes, between entries made
// here) or read through because their local header disagrees with the
// directory.
TEST(ZipWriter, CopiedEntriesKeepTheirCompressedBytes) {
  std::string noise;
  // The index is a std::size_t because i * 7919 reaches about 23.7 thousand million, far past a
  // 32-bit int.
  for (std::size_t i = 0; i < 3'000'000; ++i) noise += static_cast<char>('a' + (i * 7919) % 26);
  testing::ZipBuilder many;
  for (int i = 0; i < 3000; ++i) {
    many.add("p" + std::to_string(i) + ".xml", "<page n=\"" + std::to_string(i) + "\"/>");
    // This adds a large entry at 0, 1000 and 2000, making 3,003 in all. Stored and not deflated,
    // each keeps its 3,000,000 bytes in the archive.
    if (i % 1000 == 0) many.add("big" + std::to_string(i), noise, testing::ZipMethod::kStore);
  }
  std::vector<std::uint8_t> disagreeing = testing::ZipBuilder().add("a.xml", "first").add("b.xml", "second").build();
  // The search stops at the first "b.xml", the one in the local header, and turns it into "B.xml".
  // The directory record still says "b.xml", and as the length is the same no offset moves.
  const std::string renamed = "b.xml";
  *std::search(disagreeing.begin(), disagreeing.end(), renamed.begin(), renamed.end()) = 'B';
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"a sample", testing::read_sample("ofdrw-conv-helloworld.ofd")},
      {"3,000 small entries and three large ones", many.build()},
      {"a local header that disagrees", disagreeing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto archive = ZipArchive::open(c.bytes);
    ASSERT_TRUE(archive.has_value());
    std::vector<ZipEntrySource> sources;
    for (std::size_t i = 0; i < archive->entries().size(); ++i) {
      // Skipping directories makes positions in `sources` differ from indexes in the archive, as
      // do the made entries below. `index` keeps the link back to the original.
      if (archive->entries()[i].is_directory) continue;
      sources.push_back(ZipEntrySource{archive->entries()[i].name, {}, {}, &*archive, i});
      if (i % 500 == 0) {
        // `i` is captured by value, since the producer runs after this loop is over. For i = 500
        // it makes 600 bytes of 'm'.
        sources.push_back(ZipEntrySource{"made" + std::to_string(i), {}, [i]() -> Result<std::vector<std::uint8_t>> {
                                            return std::vector<std::uint8_t>(100 + i, 'm');
                                          }});
      }
    }
    int produced = 0;
    sources.push_back(ZipEntrySource{"made.xml", {}, [&]() -> Result<std::vector<std::uint8_t>> {
                                       ++produced;
                                       return std::vector<std::uint8_t>{'m', 'a', 'd', 'e'};
                                     }});
    TempDir dir;
    const fs::path target = dir.path() / "copy.ofd";
    ASSERT_TRUE(write_zip_entries(target, sources).has_value());
    // The producer must run exactly once per write, so a pass that called it only to learn the
    // size would fail here.
    EXPECT_EQ(produced, 1);

    auto back = ZipArchive::open(testing::read_file_bytes(target));
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->entries().size(), sources.size());
    // The last source, made.xml, is checked on its own after the loop. Entry k of the copy matches
    // source k only because the names are distinct and nothing is left out.
    for (std::size_t k = 0; k + 1 < sources.size(); ++k) {
      SCOPED_TRACE(sources[k].name);
      auto bytes = back->read(k);
      ASSERT_TRUE(bytes.has_value()) << bytes.error().display();
      if (!sources[k].archive) {
        EXPECT_EQ(*bytes, *sources[k].produce());
        continue;
      }
      auto original = archive->read_raw(sources[k].index);
      auto copied = back->read_raw(k);
      ASSERT_TRUE(original && copied);
      // Equal compressed bytes are the real proof of a copy: inflating and deflating again could
      // give the same contents and CRC with a different stream.
      EXPECT_EQ(copied->compressed, original->compressed);
      EXPECT_EQ(copied->crc, original->crc);
      EXPECT_EQ(*bytes, *archive->read(sources[k].index));
    }
    auto made = back->read(sources.size() - 1);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(std::string(made->begin(), made->end()), "made");
  }
}

// Saving to a symbolic link writes the file it points to; the link stays.
TEST(ZipWriter, SavingToASymbolicLinkWritesItsTarget) {
  TempDir dir;
  fs::create_directory(dir.path() / "real");
  const fs::path file = dir.path() / "real" / "doc.ofd";
  std::ofstream(file) << "old";
  // The mode 0640 is set explicitly so that the check at the end can tell the replaced file's
  // permissions from the defaults of a newly created one.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const fs::path link = dir.path() / "link.ofd";
  // A relative link is resolved from the folder that holds it, not from the working directory of
  // the process.
  fs::create_symlink("real/doc.ofd", link);

  ASSERT_TRUE(write_zip_file(link, {entry("OFD.xml", "new")}).has_value());
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(fs::read_symlink(link), fs::path("real/doc.ofd"));
  auto back = read_zip_entries(testing::read_file_bytes(file));
  ASSERT_TRUE(back.has_value());
  EXPECT_THAT(*back, ElementsAre(entry("OFD.xml", "new")));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_THAT(dir.listing(), ElementsAre("link.ofd", "real"));
}

// A target that is not a regular file (a FIFO, or a link to one) is refused
// and stays what it was; reading from a FIFO would otherwise meet a package
// renamed over it.
TEST(ZipWriter, RefusesATargetThatIsNotARegularFile) {
  TempDir dir;
  const fs::path fifo = dir.path() / "pipe.ofd";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path link = dir.path() / "link.ofd";
  fs::create_symlink("pipe.ofd", link);

  for (const fs::path& target : {fifo, link}) {
    // Opening a FIFO for writing in blocking mode waits for a reader, and none exists here, so a
    // writer that tried it would hang the test instead of failing it.
    auto written = write_zip_file(target, {entry("OFD.xml", "x")});
    ASSERT_FALSE(written.has_value()) << target;
    EXPECT_EQ(written.error().kind(), OfdError::Kind::kIo);
    EXPECT_THAT(written.error().display(), HasSubstr("not a regular file"));
  }
  // symlink_status does not follow links, so each check sees the object at the path itself.
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_THAT(dir.listing(), ElementsAre("link.ofd", "pipe.ofd"));
}

// The checks of a child process, told back through its exit status.
enum ChildResult : int { kRefused = 0, kSaved = 1, kOtherFailure = 2, kCannotDropPrivileges = 3 };

// A write-protected file (0444, the user's own, in a folder the user may
// write) is refused with a message and left as it was, while a new file
// in the same folder saves. Permissions do not bind root, so as root the
// save runs in a child that has become an unprivileged user.
TEST(ZipWriter, RefusesAWriteProtectedTarget) {
  TempDir dir;
  const fs::path doc = dir.path() / "doc.ofd";
  std::ofstream(doc) << "the original";
  // Renaming over a file needs permission on the folder only, so the file's own mode would not
  // stop the final rename. The refusal has to come from a check of the target.
  ASSERT_EQ(::chmod(doc.c_str(), 0444), 0);
  constexpr uid_t kNobody = 65534;
  const bool root = ::geteuid() == 0;
  if (root) {
    // The child must own both the folder and the file, so that the file's mode is the only thing
    // in its way.
    ASSERT_EQ(::chown(dir.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(doc.c_str(), kNobody, kNobody), 0);
  }
  const fs::path message = dir.path() / "message.txt";

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The order matters: once the user ID is given up the process may no longer change its groups,
    // so the user goes last. The setres calls set the real, effective and saved IDs, leaving no
    // way back to root.
    if (root && (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
                 ::setresuid(kNobody, kNobody, kNobody) != 0)) {
      std::_Exit(kCannotDropPrivileges);
    }
    // The new file is saved first. Its success shows that the folder is writable, so the refusal
    // that follows is due to doc.ofd alone.
    if (!write_zip_file(dir.path() / "new.ofd", {entry("OFD.xml", "new")})) std::_Exit(kOtherFailure);
    auto saved = write_zip_file(doc, {entry("OFD.xml", "new")});
    if (saved) std::_Exit(kSaved);
    // An exit status cannot carry text, so the message goes through a file. The temporary stream
    // closes at the end of the statement, which matters because _Exit would not flush it.
    std::ofstream(message) << saved.error().display();
    // _Exit runs no destructors or exit handlers, so the child's copy of `dir` does nothing to the
    // folder that the parent still has to examine.
    std::_Exit(kRefused);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit status to read, so it fails here.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kCannotDropPrivileges) GTEST_SKIP() << "cannot become an unprivileged user";
  ASSERT_EQ(WEXITSTATUS(status), kRefused);

  EXPECT_EQ(file_text(message), "I/O error: \"" + doc.string() +
                                  "\": the file is write-protected and was left as it is: Permission denied "
                                  "(os error 13)");
  EXPECT_EQ(file_text(doc), "the original");
  EXPECT_EQ(fs::status(doc).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // new.ofd is the child's first save and message.txt its report; a leftover temporary file would
  // show up as a fourth name.
  EXPECT_THAT(dir.listing(), ElementsAre("doc.ofd", "message.txt", "new.ofd"));
}

}  // namespace
}  // namespace ofd
