// Real packages with a few bytes of their archive changed (entry names, the
// UTF-8 flag, declared fields), each put through what a user does with a
// file: open it, save it unedited, save it edited, open what was saved.
//
// Every save either writes a package that opens again, in this reader and
// in libzip (which, asked to, checks each local header against the
// directory), where every name reads as this reader reads it, with the pages
// of the document that was saved and every entry of the opened package; or
// it fails with the row's message and leaves the file it would have
// replaced byte for byte as it was.
//
// A row names what it shows, the file it starts from and the bytes it
// changes; the other fields say what else to expect and are left out where
// the answer is "it all works".
#include <zip.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ofd/document/open_package.h"
#include "ofd/document/save_package.h"
#include "ofd/editor/document_editor.h"
#include "ofd/package/testing/sample_file.h"
#include "ofd/package/testing/temp_dir.h"
#include "ofd/package/testing/zip_edit.h"
#include "ofd/package/zip_archive.h"
#include "ofd/xml/ofd_xml.h"

namespace ofd {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::ZipEdit;

struct Crafted {
  std::string what;
  // Below the samples folder, or an absolute path.
  fs::path sample;
  std::function<void(ZipEdit&)> craft = [](ZipEdit&) {};
  // Entries, by their name in the opened package, that every save carries
  // over with their bytes (every entry must be in the saved package; these
  // are read through too).
  std::vector<std::string> carried = {};
  // A part of what a line on standard error says, while the row runs.
  std::string says = {};
  // Where a step must fail, a part of its error's text. An open that fails
  // ends the row; a save that fails must leave its target as it was.
  std::string open_fails_with = {};
  std::string edited_save_fails_with = {};
  // The pages must be those of the sample as it was before the crafting.
  bool pages_as_sample = false;
};

// Every byte below 0x20 that readers refuse in a name flagged UTF-8: all but
// NUL, tab, LF and CR.
std::string control_bytes() {
  std::string bytes;
  for (char c = 1; c < 0x20; ++c) {
    if (c != '\t' && c != '\n' && c != '\r') bytes += c;
  }
  return bytes;
}

const std::string kAttachment = "Doc_0/Res/eg_tulip.jpg";  // of ofdrw-layout-AddAttachment.ofd
const std::string kSecondPage = "Doc_0/Pages/Page_1/Content.xml";  // of ofdrw-crypto-hello.ofd
const std::string kTulipUtf8 = "郁金香";
const std::string kTulipGbk = "\xD3\xF4\xBD\xF0\xCF\xE3";
const std::string kContentUtf8 = "内容";
const std::string kContentGbk = "\xC4\xDA\xC8\xDD";

std::vector<Crafted> rows() {
  const std::string ctl = control_bytes();
  return {
      // A name with control bytes reads as UTF-8 (or from GBK) without the
      // flag; written flagged it would make the saved package unreadable.
      {.what = "control bytes in an attachment's UTF-8 name, no flag",
       .sample = "ofdrw-layout-AddAttachment.ofd",
       .craft = [=](ZipEdit& z) { z.rename(kAttachment, "Doc_0/Res/" + ctl + kTulipUtf8 + ".jpg", false); },
       .carried = {"Doc_0/Res/" + ctl + kTulipUtf8 + ".jpg"}},
      {.what = "control bytes in an attachment's GBK name, no flag",
       .sample = "ofdrw-layout-AddAttachment.ofd",
       .craft = [=](ZipEdit& z) { z.rename(kAttachment, "Doc_0/Res/" + ctl + kTulipGbk + ".jpg", false); },
       .carried = {"Doc_0/Res/" + ctl + kTulipUtf8 + ".jpg"}},
      {.what = "control bytes in a page part's UTF-8 name, no flag",
       .sample = "ofdrw-crypto-hello.ofd",
       .craft = [=](ZipEdit& z) { z.rename(kSecondPage, "Doc_0/Pages/Page_1/" + ctl + kContentUtf8 + ".xml", false); },
       .carried = {"Doc_0/Pages/Page_1/" + ctl + kContentUtf8 + ".xml"}},
      {.what = "control bytes in a page part's GBK name, no flag",
       .sample = "ofdrw-crypto-hello.ofd",
       .craft = [=](ZipEdit& z) { z.rename(kSecondPage, "Doc_0/Pages/Page_1/" + ctl + kContentGbk + ".xml", false); },
       .carried = {"Doc_0/Pages/Page_1/" + ctl + kContentUtf8 + ".xml"}},
      // libzip refuses the whole archive for one such name flagged UTF-8.
      {.what = "a control byte in an attachment's name flagged UTF-8",
       .sample = "ofdrw-layout-AddAttachment.ofd",
       .craft = [=](ZipEdit& z) { z.rename(kAttachment, "Doc_0/Res/\x01" + kTulipUtf8 + ".jpg", true); },
       .open_fails_with = "ZIP archive error: Zip archive inconsistent"},
      // The input on which a save first wrote a package that did not open:
      // a page part named "C\x01\0\0\xB7nt.xml", read with its NULs as spaces.
      {.what = "the save-reopen-zip-inconsistent finding",
       .sample = fs::path(OFD_FINDINGS_DIR) / "save-reopen-zip-inconsistent.ofd",
       .carried = {"Doc_0/Pages/Page_2/C\x01  \xE7\xA9\x98t.xml"}},
      {.what = "every name with \\ for its separator",
       .sample = "ofdrw-layout-AddAttachment.ofd",
       .craft =
           [](ZipEdit& z) {
             for (testing::RawZipEntry& e : z.entries()) std::replace(e.name.begin(), e.name.end(), '/', '\\');
           },
       .carried = {kAttachment},
       .pages_as_sample = true},
      {.what = "an attachment's name in neither UTF-8 nor GB18030",
       .sample = "ofdrw-layout-AddAttachment.ofd",
       .craft = [](ZipEdit& z) { z.rename(kAttachment, "Doc_0/Res/\x80\x81\x82.jpg", false); },
       .carried = {"Doc_0/Res/\x80\x81\x82.jpg"},
       .says = "Warning: entry \"Doc_0/Res/\\x80\\x81\\x82.jpg\" has a name in neither UTF-8 nor GB18030; "
               "kept as stored",
       .pages_as_sample = true},
  };
}

std::vector<std::uint8_t> sample_bytes(const fs::path& sample) {
  return testing::read_file_bytes(sample.is_absolute() ? sample : fs::path(OFD_SAMPLES_DIR) / sample);
}

void write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

// Each page's part as the document would write it; "unreadable" for a page
// whose part cannot be read.
std::vector<std::string> page_texts(OfdDocument& doc) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < doc.page_count(); ++i) {
    auto page = doc.read_page(i);
    auto text = page ? to_ofd_xml(**page) : Result<std::string>(std::unexpected(page.error()));
    texts.push_back(text ? *text : "unreadable");
  }
  return texts;
}

std::set<std::string> file_names(const OfdPackage& package) {
  std::set<std::string> names;
  for (std::string& name : package.entry_names()) {
    if (!name.ends_with('/')) names.insert(std::move(name));
  }
  return names;
}

// Opens `path` with libzip as another tool would, and once more checking
// every local header against the directory; every name must be, byte for
// byte, what this reader reads.
void expect_libzip_reads(const fs::path& path) {
  auto ours = ZipArchive::open(testing::read_file_bytes(path));
  ASSERT_TRUE(ours.has_value()) << ours.error().display();
  for (const int flags : {0, ZIP_CHECKCONS}) {
    int error = 0;
    zip_t* za = zip_open(path.c_str(), flags | ZIP_RDONLY, &error);
    ASSERT_NE(za, nullptr) << "libzip error " << error << " with flags " << flags;
    ASSERT_EQ(zip_get_num_entries(za, 0), static_cast<zip_int64_t>(ours->entries().size()));
    for (std::size_t i = 0; i < ours->entries().size(); ++i) {
      const char* name = zip_get_name(za, i, ZIP_FL_ENC_RAW);
      EXPECT_EQ(name ? std::string(name) : "(none)", ours->entries()[i].name);
    }
    zip_discard(za);
  }
}

void run(const Crafted& row, const fs::path& dir) {
  ZipEdit edit(sample_bytes(row.sample));
  row.craft(edit);
  const std::vector<std::uint8_t> bytes = edit.build();
  auto original = open_package(bytes);
  if (!row.open_fails_with.empty()) {
    ASSERT_FALSE(original.has_value());
    EXPECT_THAT(original.error().display(), HasSubstr(row.open_fails_with));
    return;
  }
  ASSERT_TRUE(original.has_value()) << original.error().display();
  if (row.pages_as_sample) {
    auto sample = open_package(sample_bytes(row.sample));
    ASSERT_TRUE(sample.has_value());
    EXPECT_EQ(page_texts(*original), page_texts(*sample));
  }

  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited ? "edited" : "unedited");
    auto opened = open_package(bytes);
    ASSERT_TRUE(opened.has_value());
    DocumentEditor editor(std::move(*opened));
    if (edited) {
      PathObject path;
      path.boundary = "10 10 20 20";
      path.abbreviated_data = "M 0 0 L 20 20";
      ASSERT_TRUE(editor.add_object(0, path));
    }
    OfdDocument& doc = editor.document();
    const fs::path target = dir / (edited ? "edited.ofd" : "unedited.ofd");
    write_file(target, bytes);
    auto saved = save_package(doc, target);
    if (edited && !row.edited_save_fails_with.empty()) {
      ASSERT_FALSE(saved.has_value());
      EXPECT_THAT(saved.error().display(), HasSubstr(row.edited_save_fails_with));
      EXPECT_EQ(testing::read_file_bytes(target), bytes);
      continue;
    }
    ASSERT_TRUE(saved.has_value()) << saved.error().display();
    expect_libzip_reads(target);
    auto reopened = open_package(testing::read_file_bytes(target));
    ASSERT_TRUE(reopened.has_value()) << reopened.error().display();
    EXPECT_EQ(page_texts(*reopened), page_texts(doc));
    const std::set<std::string> before = file_names(*original->package);
    const std::set<std::string> after = file_names(*reopened->package);
    for (const std::string& name : before) EXPECT_TRUE(after.contains(name)) << "lost " << name;
    for (const std::string& name : row.carried) {
      auto was = original->package->read_entry(name);
      auto is = reopened->package->read_entry(name);
      ASSERT_TRUE(was.has_value()) << name;
      ASSERT_TRUE(is.has_value()) << name;
      EXPECT_EQ(*is, *was) << name;
    }
  }
}

TEST(CraftedPackagesSave, EverySaveReopensOrFailsLeavingTheOriginal) {
  for (const Crafted& row : rows()) {
    SCOPED_TRACE(row.what);
    testing::TempDir dir;
    ::testing::internal::CaptureStderr();
    run(row, dir.path());
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (!row.says.empty()) EXPECT_THAT(said, HasSubstr(row.says));
  }
}

}  // namespace
}  // namespace ofd
