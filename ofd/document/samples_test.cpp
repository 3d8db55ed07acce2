// Opening and saving every real sample file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "ofd/document/open_package.h"
#include "ofd/document/save_package.h"
#include "ofd/package/testing/sample_file.h"
#include "ofd/xml/ofd_xml.h"

namespace ofd {
namespace {

namespace fs = std::filesystem;

// The one sample that must fail to open; its test ends after checking that the error has a text to
// show.
constexpr const char* kMalformed = "libofd-sample0-malformed.ofd";

// The annotation counts the manifest lists for a sample ("annots=Link:53,Stamp:2").
int manifest_annotation_count(const std::string& name) {
  std::ifstream in(fs::path(OFD_SAMPLES_DIR) / "MANIFEST.tsv");
  std::string line;
  while (std::getline(in, line)) {
    // The tab after the name makes the whole first column match, so a sample whose name merely
    // begins another's does not pick up that row.
    if (line.rfind(name + "\t", 0) != 0) continue;
    const auto at = line.find("annots=");
    if (at == std::string::npos) return 0;
    int total = 0;
    // Cuts out the text between "annots=" (7 characters) and the next ';'. Without a ';' the count
    // becomes huge and substr stops at the end of the line. "Link:53,Stamp:2" then adds up to 55.
    std::stringstream list(line.substr(at + 7, line.find(';', at) - at - 7));
    std::string item;
    while (std::getline(list, item, ',')) total += std::stoi(item.substr(item.find(':') + 1));
    return total;
  }
  // A manifest that cannot be opened also ends here, so a sample that has annotations then fails
  // its count check.
  return 0;
}

// Each page as read on first use; "unreadable" for a page that cannot be.
std::vector<std::string> page_texts(const OfdDocument& doc) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < doc.page_count(); ++i) {
    const Page* page = doc.page(i);
    out.push_back(page ? *to_ofd_xml(*page) : "unreadable");
  }
  return out;
}

// One text per page in page order, so an annotation that moved to another page shows up even when
// the total is the same.
std::vector<std::string> annotation_texts(const OfdDocument& doc) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < doc.page_count(); ++i) out.push_back(*to_ofd_xml(doc.page_annotations_cloned(i)));
  return out;
}

// Resource file bytes by "part/@ID".
std::map<std::string, std::vector<std::uint8_t>> resource_bytes(const OfdDocument& doc) {
  std::map<std::string, std::vector<std::uint8_t>> out;
  // The part name in the key keeps equal @IDs of the two resource parts apart.
  auto collect = [&](const std::optional<Res>& res, const std::string& part) {
    if (!res) return;
    if (res->fonts) {
      // A font without data is recorded with empty bytes: its key still has to survive the save,
      // but absent and empty data compare equal.
      for (const auto& f : res->fonts->fonts) out[part + "/font/" + f.id] = f.data.value_or(std::vector<std::uint8_t>{});
    }
    if (res->multi_medias) {
      for (const auto& m : res->multi_medias->multi_medias) out[part + "/media/" + m.id] = m.data.value_or(std::vector<std::uint8_t>{});
    }
  };
  collect(doc.public_res, "public");
  collect(doc.document_res, "document");
  return out;
}

class SampleTest : public ::testing::TestWithParam<std::string> {};

// Opens the sample, checks it against its own page list and the manifest, takes texts and bytes as
// a snapshot, saves to a temporary file, opens that and compares. The parameter is the sample's
// name.
TEST_P(SampleTest, OpensWholeAndSavesToTheSameDocument) {
  const std::string name = GetParam();
  auto opened = open_package(testing::read_sample(name));
  if (name == kMalformed) {
    ASSERT_FALSE(opened.has_value());
    EXPECT_FALSE(opened.error().display().empty());
    return;
  }
  ASSERT_TRUE(opened.has_value()) << opened.error().display();
  OfdDocument& doc = *opened;

  EXPECT_EQ(doc.page_count(), doc.document.pages.page.size()) << "every listed page loads";
  // Every font and image named exists, but for the sample made to lack one.
  if (name != "ofdrw-conv-testImageNotFound.ofd") {
    // The streamed message is evaluated only when the check fails, which is when the set has a
    // first element to dereference.
    EXPECT_TRUE(doc.as_read.unread_resource_files.empty()) << *doc.as_read.unread_resource_files.begin();
  }
  int annotations = 0;
  for (std::size_t i = 0; i < doc.page_count(); ++i) annotations += static_cast<int>(doc.page_annotations_cloned(i).annots.size());
  // The manifest row of the base sample serves for the files derived from it, which must have the
  // same annotations.
  EXPECT_EQ(annotations, manifest_annotation_count(name.starts_with("derived/999") ? "ofdrw-conv-999.ofd" : name));

  // The process number keeps test processes that run at the same time from writing over each
  // other's file.
  const fs::path out = fs::temp_directory_path() / ("ofd_sample_" + std::to_string(::getpid()) + ".ofd");
  // The snapshots are taken before saving, because save_package receives the document as
  // changeable and may add to it, for example missing page references.
  const auto before_pages = page_texts(doc);
  const auto before_annots = annotation_texts(doc);
  const auto before_res = resource_bytes(doc);
  auto saved = save_package(doc, out);
  ASSERT_TRUE(saved.has_value()) << saved.error().display();
  auto again = open_package(testing::read_file_bytes(out));
  // Removed as soon as the bytes are in memory, so that a failing check further down does not
  // leave the file behind.
  fs::remove(out);
  ASSERT_TRUE(again.has_value()) << again.error().display();
  EXPECT_EQ(page_texts(*again), before_pages);
  EXPECT_EQ(annotation_texts(*again), before_annots);
  EXPECT_EQ(resource_bytes(*again), before_res);
  EXPECT_EQ(again->document.pages.page, doc.document.pages.page);

  // Planning the entries of both documents again must give the same names in the same order; only
  // names are compared here, not the bytes.
  auto first = build_package_entries(doc);
  auto second = build_package_entries(*again);
  ASSERT_TRUE(first.has_value() && second.has_value());
  std::vector<std::string> a, b;
  for (const auto& [n, bytes] : *first) a.push_back(n);
  for (const auto& [n, bytes] : *second) b.push_back(n);
  EXPECT_EQ(a, b);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleTest, ::testing::ValuesIn(testing::sample_names()),
                         [](const auto& info) {
                           std::string n;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "derived/999-zstd.ofd" becomes "derived_999_zstd_ofd". The
                           // cast is needed because isalnum is undefined for negative char values.
                           for (char c : info.param) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return n;
                         });

// The derived archives must yield the same page texts and resource bytes as the base sample, so
// how the entries are packed may not affect what is read.
TEST(Samples, RepackedArchivesGiveTheSamePages) {
  auto base = open_package(testing::read_sample("ofdrw-conv-999.ofd"));
  ASSERT_TRUE(base.has_value());
  for (const char* name : {"derived/999-zstd.ofd", "derived/999-bzip2.ofd"}) {
    auto other = open_package(testing::read_sample(name));
    ASSERT_TRUE(other.has_value()) << name << ": " << other.error().display();
    EXPECT_EQ(page_texts(*other), page_texts(*base)) << name;
    EXPECT_EQ(resource_bytes(*other), resource_bytes(*base)) << name;
  }
}

TEST(Samples, AnnotationsLandOnThePagesTheirIndexNames) {
  auto watermarks = open_package(testing::read_sample("ofdrw-layout-AddWatermarkAnnot.ofd"));
  ASSERT_TRUE(watermarks.has_value());
  std::vector<std::size_t> counts;
  for (std::size_t i = 0; i < watermarks->page_count(); ++i) counts.push_back(watermarks->page_annotations_cloned(i).annots.size());
  // Pages without annotations must report 0 instead of being skipped, so each count stays at its
  // page's position.
  EXPECT_EQ(counts, (std::vector<std::size_t>{1, 0, 1, 0, 1, 0}));

  auto links = open_package(testing::read_sample("ofdrw-conv-ano.ofd"));
  ASSERT_TRUE(links.has_value());
  // Page @ID 1 is listed last in the index, after pages 2 and 3 and four absent ones.
  counts.clear();
  // Page 1 still comes first with its single annotation, which shows that lists are matched by
  // page @ID and not by their place in the index.
  for (std::size_t i = 0; i < links->page_count(); ++i) counts.push_back(links->page_annotations_cloned(i).annots.size());
  EXPECT_EQ(counts, (std::vector<std::size_t>{1, 26, 28}));
}

}  // namespace
}  // namespace ofd
