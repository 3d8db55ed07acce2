// Saving a real document changes only what was edited: opened and saved
// without an edit, every entry of every sample comes back byte for byte
// (signed parts above all); after deleting one object of a page, or
// changing one annotation, that page or annotation file holds just that
// change and every other part says what it said.
#include <gtest/gtest.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ofd/content_ops/page_ops.h"
#include "ofd/document/open_package.h"
#include "ofd/document/save_package.h"
#include "ofd/editor/document_editor.h"
#include "ofd/editor/object_commands.h"
#include "ofd/package/ofd_package.h"
#include "ofd/package/testing/sample_file.h"
#include "ofd/package/testing/without_entry.h"
#include "ofd/package/zip_reader.h"
#include "ofd/xml/ofd_xml.h"
#include "ofd/xml/testing/xml_compare.h"

namespace ofd {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMalformed = "libofd-sample0-malformed.ofd";

// Every sample but the one made to fail opening.
std::vector<std::string> openable_samples() {
  std::vector<std::string> names = testing::sample_names();
  std::erase(names, kMalformed);
  return names;
}

using Entries = std::map<std::string, std::string>;

// The file entries of a package by name relative to its root folder; a
// later entry of a name replaces an earlier one, as on opening.
Entries entries_of(const std::vector<std::uint8_t>& bytes) {
  Entries out;
  auto package = OfdPackage::open(bytes);
  auto entries = read_zip_entries(bytes);
  EXPECT_TRUE(package.has_value() && entries.has_value());
  if (!package || !entries) return out;
  const std::string prefix = package->root.empty() ? "" : package->root + "/";
  for (const ZipEntry& e : *entries) {
    if (e.name.empty() || e.name.back() == '/') continue;
    if (!e.name.starts_with(prefix)) continue;
    out[e.name.substr(prefix.size())] = std::string(e.data.begin(), e.data.end());
  }
  return out;
}

class LosslessSave : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    out_ = fs::temp_directory_path() / ("ofd_lossless_" + std::to_string(::getpid()) + ".ofd");
  }
  void TearDown() override { fs::remove(out_); }

  Entries save(OfdDocument& doc) {
    auto saved = write_package(doc, out_);
    EXPECT_TRUE(saved.has_value()) << saved.error().display();
    return entries_of(testing::read_file_bytes(out_));
  }

  fs::path out_;
};

TEST_P(LosslessSave, UneditedSaveKeepsEveryEntryByteForByte) {
  const auto bytes = testing::read_sample(GetParam());
  const Entries original = entries_of(bytes);
  // Pages read (as drawing them does), or handed out changeable and left
  // as they were, must still count as unedited.
  for (const bool changeable : {false, true}) {
    SCOPED_TRACE(changeable ? "pages handed out changeable" : "pages drawn");
    auto doc = open_package(bytes);
    ASSERT_TRUE(doc.has_value()) << doc.error().display();
    for (std::size_t i = 0; i < doc->page_count(); ++i) {
      if (changeable) {
        (void)doc->read_page(i);
      } else {
        (void)std::as_const(*doc).read_page(i);
      }
    }
    const Entries saved = save(*doc);
    for (const auto& [name, data] : original) {
      auto it = saved.find(name);
      if (it == saved.end()) {
        ADD_FAILURE() << name << " lost";
      } else {
        EXPECT_TRUE(it->second == data) << name << " changed";
      }
    }
    for (const auto& [name, data] : saved) EXPECT_TRUE(original.contains(name)) << name << " added";
  }
}

std::string_view local_name(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Parses `text`, lets `change` alter its root element and gives it back as
// text; "" when it does not parse or `change` finds nothing to alter.
std::string altered(const std::string& text, const std::function<bool(pugi::xml_node)>& change) {
  pugi::xml_document xml;
  if (!xml.load_buffer(text.data(), text.size()) || !change(xml.document_element())) return {};
  std::ostringstream out;
  xml.save(out);
  return out.str();
}

// Removes the first object element under `node` (page blocks walked into,
// in document order) whose ID is `id`.
bool remove_first_object(pugi::xml_node node, const std::string& id) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    if (local_name(child) == "PageBlock") {
      if (remove_first_object(child, id)) return true;
    } else if (child.attribute("ID").value() == id) {
      return node.remove_child(child);
    }
  }
  return false;
}

// The page part as the delete command leaves it: the first object of a
// layer, layer by layer, whose ID is `id` removed.
bool delete_object(pugi::xml_node page, const std::string& id) {
  for (pugi::xml_node content : page.children()) {
    if (local_name(content) != "Content") continue;
    for (pugi::xml_node layer : content.children()) {
      if (local_name(layer) == "Layer" && remove_first_object(layer, id)) return true;
    }
  }
  return false;
}

// A page part without its empty page blocks.
bool drop_empty_page_blocks(pugi::xml_node node) {
  for (pugi::xml_node child = node.first_child(); child;) {
    const pugi::xml_node next = child.next_sibling();
    if (child.type() == pugi::node_element && local_name(child) == "PageBlock" && !child.first_child()) {
      node.remove_child(child);
    } else {
      drop_empty_page_blocks(child);
    }
    child = next;
  }
  return true;
}

// OFD.xml without its modification date.
bool drop_mod_date(pugi::xml_node ofd) {
  for (pugi::xml_node body : ofd.children()) {
    for (pugi::xml_node info : body.children()) {
      if (local_name(info) != "DocInfo") continue;
      for (pugi::xml_node field : info.children()) {
        if (local_name(field) == "ModDate") {
          info.remove_child(field);
          break;
        }
      }
    }
  }
  return true;
}

TEST_P(LosslessSave, DeletingAnObjectChangesOnlyThatPage) {
  const auto bytes = testing::read_sample(GetParam());
  auto opened = open_package(bytes);
  ASSERT_TRUE(opened.has_value()) << opened.error().display();
  const auto mod_date_before = opened->ofd.doc_body.doc_info.mod_date;

  // The first page holding an object with an ID.
  std::optional<std::size_t> page_index;
  std::string id;
  for (std::size_t i = 0; i < opened->page_count() && !page_index; ++i) {
    const Page* page = opened->page(i);
    if (page == nullptr || !page->content) continue;
    for (const Layer& layer : page->content->layers) {
      for (const ContentObject& object : layer.objects) {
        if (!object.id().empty() && !page_index) {
          page_index = i;
          id = object.id();
        }
      }
    }
  }
  if (!page_index) GTEST_SKIP() << "no page with an object";
  const std::string page_part = opened->as_read.page_parts.at(opened->pages()[*page_index].id);

  DocumentEditor editor(std::move(*opened));
  ASSERT_TRUE(editor.execute(std::make_unique<DeleteObjectsCommand>(*page_index, std::vector{id})).has_value());
  OfdDocument& doc = editor.document();
  doc.modified = true;  // as the application marks every edit
  const Entries original = entries_of(bytes);
  const Entries saved = save(doc);

  for (const auto& [name, data] : original) {
    auto it = saved.find(name);
    if (it == saved.end()) {
      ADD_FAILURE() << name << " lost";
      continue;
    }
    if (name == page_part) {
      const std::string expected = altered(data, [&](pugi::xml_node page) { return delete_object(page, id); });
      ASSERT_FALSE(expected.empty());
      // An empty page block holds and draws nothing, and the records keep
      // its place among the layer's objects by count: after a removal it
      // may stand one object later. Its place is left out of the comparison.
      EXPECT_EQ(testing::xml_difference(altered(expected, drop_empty_page_blocks),
                                     altered(it->second, drop_empty_page_blocks)),
                "")
          << name;
    } else if (name == "OFD.xml") {
      // The modification date moves to today, written as a date
      // (YYYY-MM-DD); nothing else changes.
      auto after = from_ofd_xml<OFD>(it->second);
      ASSERT_TRUE(after.has_value());
      ASSERT_TRUE(after->doc_body.doc_info.mod_date.has_value());
      EXPECT_NE(after->doc_body.doc_info.mod_date, mod_date_before);
      EXPECT_EQ(after->doc_body.doc_info.mod_date->size(), 10u) << *after->doc_body.doc_info.mod_date;
      EXPECT_EQ(testing::xml_difference(altered(data, drop_mod_date), altered(it->second, drop_mod_date)), "");
    } else {
      EXPECT_TRUE(it->second == data) << name << " changed";
    }
  }
  for (const auto& [name, data] : saved) EXPECT_TRUE(original.contains(name)) << name << " added";
}

// An annotation file without the annotation `id`.
bool drop_annotation(pugi::xml_node list, const std::string& id) {
  for (pugi::xml_node annot : list.children()) {
    if (local_name(annot) == "Annot" && annot.attribute("ID").value() == id) return list.remove_child(annot);
  }
  return false;
}

TEST_P(LosslessSave, ChangingAnAnnotationChangesOnlyItsFile) {
  const auto bytes = testing::read_sample(GetParam());
  auto opened = open_package(bytes);
  ASSERT_TRUE(opened.has_value()) << opened.error().display();

  // The first annotation of the first page that has one.
  std::optional<std::size_t> page_index;
  for (std::size_t i = 0; i < opened->page_count() && !page_index; ++i) {
    const PageAnnot* list = opened->page_annotations(i);
    if (list != nullptr && !list->annots.empty() && !list->annots.front().id.empty()) page_index = i;
  }
  if (!page_index) GTEST_SKIP() << "no annotation";
  const std::string id = opened->page_annotations(*page_index)->annots.front().id;

  DocumentEditor editor(std::move(*opened));
  ASSERT_TRUE(editor.update_annotation(*page_index, id, {{"remark", "checked"}}).has_value());
  OfdDocument& doc = editor.document();
  doc.modified = true;
  const Entries original = entries_of(bytes);
  const Entries saved = save(doc);

  int edited_files = 0;
  for (const auto& [name, data] : original) {
    auto it = saved.find(name);
    if (it == saved.end()) {
      ADD_FAILURE() << name << " lost";
      continue;
    }
    if (it->second == data) continue;
    if (name == "OFD.xml") {
      EXPECT_EQ(testing::xml_difference(altered(data, drop_mod_date), altered(it->second, drop_mod_date)), "");
    } else if (testing::xml_difference(data, it->second).find("/Annot") != std::string::npos &&
               it->second.find("checked") != std::string::npos) {
      // The file of the changed annotation: the rest of it as it was.
      ++edited_files;
      auto without = [&](const std::string& text) {
        return altered(text, [&](pugi::xml_node list) { return drop_annotation(list, id); });
      };
      EXPECT_EQ(testing::xml_difference(without(data), without(it->second)), "") << name;
    } else {
      ADD_FAILURE() << name << " changed: " << testing::xml_difference(data, it->second);
    }
  }
  EXPECT_EQ(edited_files, 1);
  for (const auto& [name, data] : saved) EXPECT_TRUE(original.contains(name)) << name << " added";
}

// A real document whose second page lost its content part: every page is
// still there, the broken one alone cannot be read, and a save, with or
// without an edit elsewhere, keeps the broken page's reference as it was
// and makes up no part for it (an edit changes only its page and the
// modification date in OFD.xml).
TEST(LosslessSaveOfADamagedFile, APageWithoutItsPartKeepsItsPlace) {
  const std::string lost = "Doc_0/Pages/Page_1/Content.xml";
  const auto bytes = testing::without_entry(testing::read_sample("libofd-sample1-12pages.ofd"), lost);
  const Entries original = entries_of(bytes);
  const fs::path out = fs::temp_directory_path() / ("ofd_missing_part_" + std::to_string(::getpid()) + ".ofd");
  auto readable_pages = [](OfdDocument& doc) {
    std::vector<bool> out;
    for (std::size_t i = 0; i < doc.page_count(); ++i) out.push_back(doc.read_page(i).has_value());
    return out;
  };
  std::vector<bool> expected(12, true);
  expected[1] = false;

  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited ? "another page edited" : "unedited");
    ::testing::internal::CaptureStderr();
    auto doc = open_package(bytes);
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(doc.has_value()) << doc.error().display();
    ASSERT_EQ(readable_pages(*doc), expected);
    if (edited) {
      PathObject path;
      path.id = "9999";
      path.boundary = "0 0 10 10";
      path.abbreviated_data = "M 0 0 L 10 10";
      add_object(**doc->read_page(0), path);
      doc->modified = true;
    }
    auto saved = write_package(*doc, out);
    ASSERT_TRUE(saved.has_value()) << saved.error().display();
    const auto saved_bytes = testing::read_file_bytes(out);
    const Entries written = entries_of(saved_bytes);
    EXPECT_FALSE(written.contains(lost));
    for (const auto& [name, data] : original) {
      auto it = written.find(name);
      if (it == written.end()) {
        ADD_FAILURE() << name << " lost";
      } else if (!(edited && (name == "Doc_0/Pages/Page_0/Content.xml" || name == "OFD.xml"))) {
        EXPECT_TRUE(it->second == data) << name << " changed";
      }
    }
    for (const auto& [name, data] : written) EXPECT_TRUE(original.contains(name)) << name << " added";

    ::testing::internal::CaptureStderr();
    auto reopened = open_package(saved_bytes);
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(reopened.has_value()) << reopened.error().display();
    EXPECT_EQ(readable_pages(*reopened), expected);
    EXPECT_EQ(page_objects(**reopened->read_page(0)).size(), page_objects(**doc->read_page(0)).size());
  }
  fs::remove(out);
}

INSTANTIATE_TEST_SUITE_P(Samples, LosslessSave, ::testing::ValuesIn(openable_samples()),
                         [](const auto& info) {
                           std::string n;
                           for (char c : info.param) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return n;
                         });

}  // namespace
}  // namespace ofd
