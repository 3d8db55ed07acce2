// OfdPackage over small hand-made archives: root finding, entry naming and
// lookups.
#include "ofd/package/ofd_package.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ofd/package/testing/zip_builder.h"

namespace ofd {
namespace {

using testing::ZipBuilder;
using testing::ZipMethod;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

std::vector<std::string> names_of(const OfdPackage& p) {
  std::vector<std::string> names;
  for (const auto& name : p.entry_names()) names.push_back(name);
  return names;
}

std::string text_at(const OfdPackage& p, std::string_view path) {
  auto bytes = p.read_bytes(path);
  if (!bytes) return "<" + bytes.error().display() + ">";
  return std::string(bytes->begin(), bytes->end());
}

TEST(OfdPackage, RootIsTheFolderOfTheFirstOfdXml) {
  auto package = OfdPackage::open(ZipBuilder()
                                      .add("pkg/", "", ZipMethod::kStore)
                                      .add("pkg/OFD.xml", "root")
                                      .add("pkg/Doc_0/Document.xml", "doc")
                                      .add("pkg/sub/OFD.xml", "second")
                                      .add("pkgX/a.xml", "outside")
                                      .add("other/b.xml", "outside too")
                                      .build());
  ASSERT_TRUE(package.has_value()) << package.error().display();
  EXPECT_EQ(package->root, "pkg");
  EXPECT_THAT(names_of(*package), UnorderedElementsAre("", "OFD.xml", "Doc_0/Document.xml",
                                                       "sub/OFD.xml", "pkgX/a.xml",
                                                       "other/b.xml"));
  EXPECT_EQ(text_at(*package, "OFD.xml"), "root");
  EXPECT_EQ(text_at(*package, "/Doc_0//Document.xml"), "doc");
  EXPECT_EQ(text_at(*package, "pkg/Doc_0/Document.xml"),
            "<Resource not found: pkg/Doc_0/Document.xml>");
}

TEST(OfdPackage, RootFinding) {
  struct Case {
    std::vector<const char*> names;
    const char* root;  // null: no root
  };
  const Case cases[] = {
      {{"OFD.xml", "Doc_0/Document.xml"}, ""},
      // The top-level entry part wins wherever it stands in the archive.
      {{"attach/OFD.xml", "Doc_0/Document.xml", "a/b/OFD.xml", "OFD.xml"}, ""},
      {{"Doc_0/OFD.xml", "ofd.xml"}, ""},  // by ASCII case, as lookups go
      // Without one: the shallowest folder, archive order among equals.
      {{"a/b/OFD.xml", "c/OFD.xml", "d/OFD.xml"}, "c"},
      {{"pkg\\OFD.xml"}, "pkg"},
      {{"xOFD.xml", "a/xOFD.xml"}, nullptr},  // a suffix of a name is not the part
  };
  for (const Case& c : cases) {
    ZipBuilder builder;
    for (const char* name : c.names) builder.add(name, "x");
    auto package = OfdPackage::open(builder.build());
    if (c.root == nullptr) {
      ASSERT_FALSE(package.has_value()) << c.names.front();
      EXPECT_EQ(package.error().kind(), OfdError::Kind::kInvalidStructure);
      continue;
    }
    ASSERT_TRUE(package.has_value()) << package.error().display();
    EXPECT_EQ(package->root, c.root) << c.names.front();
  }
}

TEST(OfdPackage, EntriesOutsideTheRootNeverStandInForItsOwn) {
  // Whatever the archive order, the root folder's entry is the one found
  // under the short name; the outside one keeps its full name.
  for (const bool outside_first : {true, false}) {
    ZipBuilder builder;
    if (outside_first) builder.add("Doc_0/Document.xml", "outside");
    builder.add("pkg/OFD.xml", "x").add("pkg/Doc_0/Document.xml", "inside").add("other/a.xml", "kept");
    if (!outside_first) builder.add("Doc_0/Document.xml", "outside");
    auto package = OfdPackage::open(builder.build());
    ASSERT_TRUE(package.has_value());
    EXPECT_EQ(package->root, "pkg");
    EXPECT_EQ(text_at(*package, "Doc_0/Document.xml"), "inside") << outside_first;
    EXPECT_EQ(text_at(*package, "other/a.xml"), "kept");
    EXPECT_THAT(names_of(*package), UnorderedElementsAre("OFD.xml", "Doc_0/Document.xml", "other/a.xml"));
  }
}

// Tools on Windows write their separator into entry names; the package
// reads them as the folders they are.
TEST(OfdPackage, BackslashNamesAreReadAsFolders) {
  auto package = OfdPackage::open(ZipBuilder()
                                      .add("pkg\\OFD.xml", "x")
                                      .add("pkg\\Doc_0\\Document.xml", "doc")
                                      .build());
  ASSERT_TRUE(package.has_value());
  EXPECT_EQ(package->root, "pkg");
  EXPECT_THAT(names_of(*package), UnorderedElementsAre("OFD.xml", "Doc_0/Document.xml"));
  EXPECT_EQ(text_at(*package, "OFD.xml"), "x");
  EXPECT_EQ(text_at(*package, "Doc_0\\Document.xml"), "doc");
}

TEST(OfdPackage, NoOfdXmlIsInvalidStructure) {
  auto package = OfdPackage::open(ZipBuilder().add("Doc_0/Document.xml", "x").add("OFD.xml/", "").build());
  ASSERT_FALSE(package.has_value());
  EXPECT_EQ(package.error().kind(), OfdError::Kind::kInvalidStructure);
  EXPECT_EQ(package.error().display(), "Invalid OFD structure: OFD.xml not found in archive");
}

TEST(OfdPackage, ReaderErrorsPassThrough) {
  auto not_zip = OfdPackage::open(testing::bytes_of("PK\x03\x04 but nothing more"));
  ASSERT_FALSE(not_zip.has_value());
  EXPECT_EQ(not_zip.error().kind(), OfdError::Kind::kZip);

  ZipBuilder builder;
  builder.add("OFD.xml", "x").add("Doc_0/Document.xml", "doc");
  builder.last().crc ^= 0xFFFF;
  // Entries are read when first asked for: the check fails that read.
  auto bad_crc = OfdPackage::open(builder.build());
  ASSERT_TRUE(bad_crc.has_value());
  auto kept = bad_crc->read_bytes("Doc_0/Document.xml");
  auto text = bad_crc->read_text("Doc_0/Document.xml");
  ASSERT_FALSE(kept.has_value());
  ASSERT_FALSE(text.has_value());
  for (const OfdError& e : {kept.error(), text.error()}) {
    EXPECT_EQ(e.kind(), OfdError::Kind::kIo);
    EXPECT_THAT(e.display(), HasSubstr("\"Doc_0/Document.xml\""));
  }
  EXPECT_EQ(text_at(*bad_crc, "OFD.xml"), "x");
}

TEST(OfdPackage, LaterEntryOfTheSameNameWins) {
  auto package = OfdPackage::open(ZipBuilder()
                                      .add("pkg/OFD.xml", "x")
                                      .add("pkg/Doc_0/Document.xml", "first")
                                      .add("pkg/Doc_0/Document.xml", "second")
                                      .build());
  ASSERT_TRUE(package.has_value());
  EXPECT_EQ(text_at(*package, "Doc_0/Document.xml"), "second");
}

// What a save walks and looks up by: each entry's name with its place in
// the archive, found only under its exact name.
TEST(OfdPackage, EntriesGiveTheirArchiveIndexUnderTheirExactName) {
  auto package = OfdPackage::open(ZipBuilder()
                                      .add("pkg/OFD.xml", "x")
                                      .add("pkg/Doc_0/Document.xml", "first")
                                      .add("pkg/Doc_0/Document.xml", "second")
                                      .add("other/a.xml", "outside")
                                      .add("Doc_0/Document.xml", "outside, under a name of the root's")
                                      .build());
  ASSERT_TRUE(package.has_value());
  const auto refs = package->entry_refs();
  const auto names = package->entry_names();
  ASSERT_EQ(refs.size(), names.size());
  for (std::size_t i = 0; i < refs.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(refs[i].name, names[i]);
    EXPECT_EQ(refs[i].archive_index, package->archive_index(names[i]));
    EXPECT_EQ(refs[i].archive_index, package->exact_archive_index(names[i]));
  }
  const struct {
    const char* name;
    std::optional<std::size_t> index;
  } cases[] = {
      {"OFD.xml", 0},
      {"Doc_0/Document.xml", 2},  // the later of the two
      {"other/a.xml", 3},
      {"doc_0/document.xml", std::nullopt},  // found by a lookup, but not its name
      {"Doc_0/./Document.xml", std::nullopt},
      {"pkg/OFD.xml", std::nullopt},
      {"missing.xml", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(package->exact_archive_index(c.name), c.index) << c.name;
    // A hint only spares the lookup: right, wrong or past the end, the
    // answer is the same (entry 1 and 4 are never found by their names).
    for (std::size_t hint = 0; hint <= 6; ++hint) {
      EXPECT_EQ(package->exact_archive_index(c.name, hint), c.index) << c.name << " hint " << hint;
    }
  }

  const OfdPackage in_memory("", EntryMap{{"OFD.xml", {}}});
  EXPECT_EQ(in_memory.exact_archive_index("OFD.xml"), std::nullopt);
  ASSERT_EQ(in_memory.entry_refs().size(), 1u);
  EXPECT_EQ(in_memory.entry_refs()[0].name, "OFD.xml");
  EXPECT_EQ(in_memory.entry_refs()[0].archive_index, std::nullopt);
}

TEST(OfdPackage, LookupsCannotLeaveThePackage) {
  auto package = OfdPackage::open(ZipBuilder()
                                      .add("OFD.xml", "x")
                                      .add("../evil.xml", "evil")
                                      .add("evil.xml", "inside")
                                      .build());
  ASSERT_TRUE(package.has_value());
  // The odd name is kept as an entry, but any path to it normalises away its
  // "..": what is found is the entry inside the package.
  EXPECT_TRUE(package->has_entry("../evil.xml"));
  EXPECT_EQ(text_at(*package, "../evil.xml"), "inside");
  EXPECT_EQ(text_at(*package, "Doc_0/../../evil.xml"), "inside");
}

TEST(OfdPackage, LetterCaseDecidesOnlyWhenTheNameIsAmbiguous) {
  auto package = OfdPackage::open(ZipBuilder()
                                      .add("OFD.xml", "x")
                                      .add("DOC_0/Res/Image_4.JPEG", "upper folder")
                                      .add("Doc_0/Res/a.png", "lower")
                                      .add("Doc_0/Res/A.png", "upper")
                                      .build());
  ASSERT_TRUE(package.has_value());
  EXPECT_EQ(text_at(*package, "Doc_0/Res/Image_4.JPEG"), "upper folder");
  EXPECT_EQ(text_at(*package, "doc_0/res/image_4.jpeg"), "upper folder");
  EXPECT_EQ(text_at(*package, "Doc_0/Res/a.png"), "lower");
  EXPECT_EQ(text_at(*package, "Doc_0/Res/A.png"), "upper");
  // Two candidates that differ only in case: neither is guessed.
  EXPECT_EQ(text_at(*package, "DOC_0/RES/A.PNG"), "<Resource not found: DOC_0/RES/A.PNG>");
  // The name of the entry found, as the archive has it.
  EXPECT_EQ(package->entry_name_for("Doc_0/Res/./Image_4.JPEG"), "DOC_0/Res/Image_4.JPEG");
  EXPECT_EQ(package->entry_name_for("Doc_0/Res/A.png"), "Doc_0/Res/A.png");
  EXPECT_EQ(package->entry_name_for("DOC_0/RES/A.PNG"), std::nullopt);
}

TEST(OfdPackage, ReadText) {
  struct Case {
    std::string bytes;
    std::string expected;  // the text, or the error's display text
  };
  const Case cases[] = {
      {"<a>中文</a>", "<a>中文</a>"},
      {"\xEF\xBB\xBF<a/>", "\xEF\xBB\xBF<a/>"},  // the byte-order mark stays
      {"", ""},
      {"<a>\xFF</a>", "Conversion:UTF-8 decoding error: invalid utf-8 sequence of 1 bytes from index 3"},
      {"<a>\xE4\xB8</a>", "Conversion:UTF-8 decoding error: invalid utf-8 sequence of 2 bytes from index 3"},
      {"<a>\xE4\xB8", "Conversion:UTF-8 decoding error: incomplete utf-8 byte sequence from index 3"},
      {"\xED\xA0\x80", "Conversion:UTF-8 decoding error: invalid utf-8 sequence of 1 bytes from index 0"},
      {"\xC0\xAF", "Conversion:UTF-8 decoding error: invalid utf-8 sequence of 1 bytes from index 0"},
      {"\xF4\x90\x80\x80", "Conversion:UTF-8 decoding error: invalid utf-8 sequence of 1 bytes from index 0"},
  };
  for (const Case& c : cases) {
    auto package = OfdPackage::open(ZipBuilder().add("OFD.xml", "x").add("part.xml", c.bytes).build());
    ASSERT_TRUE(package.has_value());
    auto text = package->read_text("part.xml");
    EXPECT_EQ(text ? *text : text.error().display(), c.expected);
  }
  auto package = OfdPackage::open(ZipBuilder().add("OFD.xml", "x").build());
  auto missing = package->read_text("Doc_0\\Missing.xml");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().kind(), OfdError::Kind::kResourceNotFound);
  EXPECT_EQ(missing.error().display(), "Resource not found: Doc_0/Missing.xml");
}

}  // namespace
}  // namespace ofd
