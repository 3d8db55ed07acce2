// Edits on real files: a round of edits, undos and redos must leave a
// document that saves and opens again with what the edits say.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <string_view>
#include <string>
#include <vector>

#include "ofd/document/ofd_document.h"
#include "ofd/document/open_package.h"
#include "ofd/document/save_package.h"
#include "ofd/editor/document_editor.h"
#include "ofd/editor/internal/document_access.h"
#include "ofd/package/testing/sample_file.h"

namespace ofd {
namespace {

// Annotation count per page.
std::vector<std::size_t> annotation_counts(OfdDocument& document) {
  std::vector<std::size_t> counts;
  for (std::size_t p = 0; p < internal::page_count(document); ++p) {
    const PageAnnot* list = internal::annotation_list(document, p);
    counts.push_back(list ? list->annots.size() : 0);
  }
  return counts;
}

std::size_t object_count(OfdDocument& document, std::size_t page) {
  std::size_t count = 0;
  const Page& p = *internal::page_at(document, page);
  if (!p.content) return 0;
  for (const Layer& layer : p.content->layers) count += layer.objects.size();
  return count;
}

Result<OfdDocument> save_and_reopen(OfdDocument& document, const std::string& name) {
  const auto path = std::filesystem::path(::testing::TempDir()) / name;
  OFD_RETURN_IF_ERROR(save_package(document, path));
  const auto bytes = testing::read_file_bytes(path);
  std::filesystem::remove(path);
  return open_package(bytes);
}

TEST(EditorSamples, EditUndoRedoSaveKeepsTheDocumentReadable) {
  auto opened = open_package(testing::read_sample("ofdrw-layout-AddWatermarkAnnot.ofd"));
  ASSERT_TRUE(opened) << opened.error().display();
  DocumentEditor editor(std::move(*opened));
  OfdDocument& document = editor.document();
  ASSERT_EQ(internal::page_count(document), 6u);
  const std::vector<std::size_t> watermarks = {1, 0, 1, 0, 1, 0};
  ASSERT_EQ(annotation_counts(document), watermarks);
  const std::size_t page0_objects = object_count(document, 0);

  // Delete the second page, add a path to the first, draw a highlight on the
  // last, move the first page's first object, then step back and forth.
  ASSERT_TRUE(editor.delete_page(1));
  PathObject path;
  path.id = "path_1000_abcd";
  path.boundary = "10 10 20 20";
  path.abbreviated_data = "M 0 0 L 20 20";
  ASSERT_TRUE(editor.add_object(0, path));
  Annotation highlight;
  highlight.annot_type = "Highlight";
  highlight.subtype = "Highlight";
  highlight.appearance.emplace();
  highlight.appearance->boundary = "5 5 30 8";
  ASSERT_TRUE(editor.add_annotation(4, highlight));
  editor.set_selected_objects({internal::page_at(document, 0)->content->layers[0].objects[0].id()});
  ASSERT_TRUE(editor.adjust_selection(2, 3, 0, 0, 0));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(editor.undo());
  EXPECT_EQ(annotation_counts(document), watermarks);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(editor.redo());

  const std::vector<std::size_t> edited = {1, 1, 0, 1, 1};
  EXPECT_EQ(annotation_counts(document), edited);

  auto reopened = save_and_reopen(document, "edited.ofd");
  ASSERT_TRUE(reopened) << reopened.error().display();
  ASSERT_EQ(internal::page_count(*reopened), 5u);
  EXPECT_EQ(annotation_counts(*reopened), edited);
  EXPECT_EQ(object_count(*reopened, 0), page0_objects + 1);
  EXPECT_TRUE(internal::page_at(*reopened, 0)->content == internal::page_at(document, 0)->content);
}

// Every identifier of a part, in document order: the values of the ID
// attributes (not PageID or ResourceID, which refer to one).
void collect_ids(std::string_view xml, std::vector<std::string>& ids) {
  for (std::size_t at = xml.find("ID=\""); at != std::string_view::npos; at = xml.find("ID=\"", at + 4)) {
    if (at == 0 || xml[at - 1] != ' ') continue;
    const std::size_t end = xml.find('"', at + 4);
    ids.emplace_back(xml.substr(at + 4, end - at - 4));
  }
}

// Adding a path, an annotation and a page gives each an identifier that no
// other part of the document uses, and MaxUnitID grows to the largest. The
// signature files number their own records and are left out.
TEST(EditorSamples, NewObjectsTakeIdentifiersUniqueInTheDocument) {
  for (const char* sample :
       {"ofdrw-conv-helloworld.ofd", "libofd-sample1-12pages.ofd", "ofdrw-conv-1-vat-einvoice.ofd"}) {
    SCOPED_TRACE(sample);
    auto opened = open_package(testing::read_sample(sample));
    ASSERT_TRUE(opened) << opened.error().display();
    DocumentEditor editor(std::move(*opened));
    OfdDocument& document = editor.document();
    PathObject path;
    path.id = "path_1000_abcd";
    path.boundary = "10 10 20 20";
    path.abbreviated_data = "M 0 0 L 20 20";
    ASSERT_TRUE(editor.add_object(0, path));
    ASSERT_TRUE(editor.add_object(0, path));
    Annotation note;
    note.annot_type = "Highlight";
    note.appearance.emplace();
    note.appearance->boundary = "5 5 30 8";
    ASSERT_TRUE(editor.add_annotation(0, note));
    Page blank;
    blank.area.physical_box = "0 0 210 297";
    ASSERT_TRUE(editor.add_page(blank));
    ASSERT_TRUE(editor.add_object(internal::page_count(document) - 1, path));

    auto entries = build_package_entries(document);
    ASSERT_TRUE(entries) << entries.error().display();
    std::vector<std::string> ids;
    for (const auto& [name, bytes] : *entries) {
      if (!name.ends_with(".xml") || name.find("Signs/") != std::string::npos) continue;
      collect_ids(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), ids);
    }
    std::map<std::string, int> seen;
    std::uint32_t largest = 0;
    for (const std::string& id : ids) {
      EXPECT_EQ(++seen[id], 1) << "ID " << id << " used twice";
      std::uint32_t value = 0;
      std::from_chars(id.data(), id.data() + id.size(), value);
      largest = std::max(largest, value);
    }
    EXPECT_EQ(document.document.common_data.max_unit_id, largest);
    auto reopened = save_and_reopen(document, "ids.ofd");
    ASSERT_TRUE(reopened) << reopened.error().display();
    EXPECT_EQ(reopened->document.common_data.max_unit_id, largest);
  }
}

}  // namespace
}  // namespace ofd
