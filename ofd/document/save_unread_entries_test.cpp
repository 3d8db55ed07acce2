// Entries of a package that no part of the document reads, and that a
// save only copies, never fail the save: an encrypted attachment and one in
// LZMA are copied as stored with their record, and one whose bytes cannot
// be read is left out with one line. Each package is saved unedited and
// edited, and opens again with the same pages.
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ofd/content_ops/page_ops.h"
#include "ofd/document/open_package.h"
#include "ofd/document/save_package.h"
#include "ofd/document/shown_page.h"
#include "ofd/package/testing/libzip_entry.h"
#include "ofd/package/testing/sample_file.h"
#include "ofd/package/testing/zip_builder.h"
#include "ofd/package/zip_archive.h"
#include "ofd/package/zip_reader.h"

namespace ofd {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The sample's attachment: listed in Attachments.xml, read by no part.
constexpr const char* kSample = "ofdrw-layout-AddAttachment.ofd";
constexpr const char* kAttachment = "Doc_0/Res/eg_tulip.jpg";

void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Where the directory record of the entry named `name` begins (its name is
// the second place the bytes hold it, after its local header).
std::size_t record_of(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  const auto first = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
  const auto second = std::search(first + 1, bytes.end(), name.begin(), name.end());
  return static_cast<std::size_t>(second - bytes.begin()) - 46;
}

std::optional<std::size_t> index_of(const ZipArchive& archive, std::string_view name) {
  for (std::size_t i = 0; i < archive.entries().size(); ++i) {
    if (archive.entries()[i].name == name) return i;
  }
  return std::nullopt;
}

std::vector<std::uint8_t> attachment_bytes() {
  auto archive = ZipArchive::open(testing::read_sample(kSample));
  const auto at = archive ? index_of(*archive, kAttachment) : std::nullopt;
  if (at) return *archive->read(*at);
  ADD_FAILURE() << "no attachment";
  return {};
}

// The sample rebuilt, every entry deflated anew, the attachment changed by
// `change` (none: left out).
std::vector<std::uint8_t> sample_with(const std::function<void(testing::RawZipEntry&)>& change) {
  auto entries = read_zip_entries(testing::read_sample(kSample));
  testing::ZipBuilder zip;
  for (const ZipEntry& e : *entries) {
    const bool attachment = e.name == kAttachment;
    if (attachment && !change) continue;
    zip.add(e.name, std::string_view(reinterpret_cast<const char*>(e.data.data()), e.data.size()));
    if (attachment) change(zip.last());
  }
  return zip.build();
}

std::vector<std::uint8_t> encrypted() {
  const std::vector<std::uint8_t> jpg = attachment_bytes();
  return testing::with_encrypted_entry(sample_with(nullptr), kAttachment,
                                       std::string_view(reinterpret_cast<const char*>(jpg.data()), jpg.size()),
                                       ZIP_EM_TRAD_PKWARE, "pw");
}

std::vector<std::uint8_t> lzma() {
  // Its bytes, as no one here decodes them.
  return sample_with([](testing::RawZipEntry& e) { e.method = 14; });
}

// Stored, declaring 16 MiB that the file does not hold.
std::vector<std::uint8_t> past_the_end() {
  const std::vector<std::uint8_t> jpg = attachment_bytes();
  std::vector<std::uint8_t> bytes = sample_with([&](testing::RawZipEntry& e) {
    e.payload = jpg;
    e.method = 0;
  });
  const std::size_t record = record_of(bytes, kAttachment);
  const std::size_t local = bytes[record + 42] | bytes[record + 43] << 8 | bytes[record + 44] << 16;
  for (std::size_t at : {local + 18, local + 22, record + 20, record + 24}) put32(bytes, at, 16 << 20);
  return bytes;
}

// The attachment's directory record points into the bytes of the page.
std::vector<std::uint8_t> pointing_into_another() {
  std::vector<std::uint8_t> bytes = sample_with([](testing::RawZipEntry&) {});
  const std::string page = "Doc_0/Pages/Page_0/Content.xml";
  const std::size_t page_local =
      static_cast<std::size_t>(std::search(bytes.begin(), bytes.end(), page.begin(), page.end()) - bytes.begin()) -
      30;
  put32(bytes, record_of(bytes, kAttachment) + 42, static_cast<std::uint32_t>(page_local + 30 + page.size() + 16));
  return bytes;
}

std::vector<std::string> page_texts(const OfdDocument& doc) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < doc.page_count(); ++i) {
    auto shown = read_shown_page(doc, i);
    texts.push_back(shown ? shown->text : "unreadable: " + shown.error().display());
  }
  return texts;
}

TEST(SaveUnreadEntries, AreCopiedAsStoredOrLeftOutAndNeverFailTheSave) {
  const std::vector<std::uint8_t> jpg = attachment_bytes();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> package;
    bool left_out;
  };
  const Case cases[] = {
      {"an encrypted attachment", encrypted(), false},
      {"an attachment in LZMA", lzma(), false},
      {"a stored attachment running past the end of the file", past_the_end(), true},
      {"an attachment whose record points into a page's bytes", pointing_into_another(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto original = ZipArchive::open(c.package);
    ASSERT_TRUE(original.has_value()) << original.error().display();
    for (const bool edited : {false, true}) {
      SCOPED_TRACE(edited ? "edited" : "unedited");
      auto doc = open_package(c.package);
      ASSERT_TRUE(doc.has_value()) << doc.error().display();
      std::vector<std::string> texts = page_texts(*doc);
      if (edited) {
        ASSERT_TRUE(doc->add_page(new_page("fresh", 100, 50)).has_value());
        texts.push_back("");
      }
      const fs::path path =
          fs::temp_directory_path() / ("save_unread_" + std::to_string(::getpid()) + (edited ? "_e" : "_u") + ".ofd");
      auto saved = save_package(*doc, path);
      const std::vector<std::uint8_t> bytes = testing::read_file_bytes(path);
      fs::remove(path);
      ASSERT_TRUE(saved.has_value()) << saved.error().display();

      auto again = open_package(bytes);
      ASSERT_TRUE(again.has_value()) << again.error().display();
      EXPECT_EQ(page_texts(*again), texts);
      std::string why;
      if (c.left_out) {
        EXPECT_THAT(saved->unreadable, ElementsAre(kAttachment));
        EXPECT_EQ(saved->summary(),
                  std::string("Saved without 1 entry whose stored bytes could not be read: ") + kAttachment);
        EXPECT_FALSE(again->package->contains(kAttachment));
        continue;
      }
      EXPECT_THAT(saved->unreadable, IsEmpty());
      EXPECT_EQ(saved->summary(), "");
      // libzip opens the saved package with its consistency checks.
      EXPECT_TRUE(testing::libzip_text(bytes, "OFD.xml", nullptr, &why).has_value()) << why;
      auto archive = ZipArchive::open(bytes);
      ASSERT_TRUE(archive.has_value());
      const auto at = again->package->archive_index(kAttachment);
      ASSERT_TRUE(at.has_value());
      if (archive->entries()[*at].method == 14) {
        auto copied = archive->read_raw(*at);
        auto read = original->read_raw(*index_of(*original, kAttachment));
        ASSERT_TRUE(copied && read);
        EXPECT_EQ(copied->compressed, read->compressed);
        EXPECT_EQ(copied->crc, read->crc);
      } else {
        // Compared whole, not printed: it is an image of 36 KiB.
        const auto text = testing::libzip_text(bytes, kAttachment, "pw", &why);
        EXPECT_TRUE(text == std::string(jpg.begin(), jpg.end())) << why;
      }
    }
  }
}

}  // namespace
}  // namespace ofd
