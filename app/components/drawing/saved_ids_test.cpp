// Every identifier the editor writes is an unsigned integer: a document
// edited through the drawing and insertion tools, saved and read back,
// holds in every XML part only ID attributes that are unsigned 32-bit
// numbers, none of them twice, and a drawn annotation's path object is
// named like everything else.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/actions/document_actions.h"
#include "app/actions/edit_actions.h"
#include "app/actions/internal/engine.h"
#include "app/assets/window_icon.h"
#include "app/components/drawing/finished_shape.h"
#include "app/components/drawing/insertion.h"
#include "ofd/document/open_package.h"
#include "ofd/package/testing/sample_file.h"
#include "ofd/package/zip_reader.h"
#include "ofd/xml/id_attributes.h"
#include "platform/testing/scoped_env.h"

namespace app {
namespace {

// An open dialog that answers with one prepared file.
class PreparedImageDialog : public platform::FileDialogProvider {
 public:
  // Keeps only the path; the file itself is read when pick_file is called, so it has to exist by
  // then.
  explicit PreparedImageDialog(std::filesystem::path file) : file_(std::move(file)) {}
  std::optional<platform::FileRecord> pick_file(const platform::FileFilters&) override {
    return platform::file_record(file_);
  }
  std::vector<platform::FileRecord> pick_files(const platform::FileFilters&) override { return {}; }
  ofd::Result<std::optional<std::filesystem::path>> save_file(std::string_view, std::span<const std::uint8_t>,
                                                               const platform::FileFilters&) override {
    // An empty optional inside a successful result: no path was chosen, and no error occurred.
    return std::nullopt;
  }

 private:
  std::filesystem::path file_;
};

// The whole text must be one number that fits 32 bits. "42" passes; "-1" and "a7" fail to parse,
// "12a" stops before its end, and "4294967296" is out of range.
bool is_unsigned_id(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && ec == std::errc{} && end == text.data() + text.size();
}

// Every ID attribute of every XML part of a package, with the part it is in.
std::multimap<std::string, std::string> ids_in_package(std::span<const std::uint8_t> bytes) {
  // A multimap keeps repeated IDs as separate entries, so count() later tells how often an ID is
  // used across all parts of the package.
  std::multimap<std::string, std::string> ids;
  auto entries = ofd::read_zip_entries(bytes);
  EXPECT_TRUE(entries.has_value());
  if (!entries) return ids;
  for (ofd::ZipEntry& entry : *entries) {
    // XML parts are told from images and other data by their first byte. The empty check comes
    // first because front() needs at least one byte.
    if (entry.data.empty() || entry.data.front() != '<') continue;
    std::span<char> xml(reinterpret_cast<char*>(entry.data.data()), entry.data.size());
    // The ID is copied into a string of its own, since the entries holding the bytes are freed
    // when this function returns.
    EXPECT_TRUE(ofd::visit_id_attributes(xml, [&](std::string_view id) { ids.emplace(std::string(id), entry.name); }))
        << entry.name;
  }
  return ids;
}

class SavedIdsTest : public testing::Test {
 protected:
  // Members are initialised in the order they are declared: dir_ has its path before env_ uses it,
  // and the variable points into the temporary directory before state_ is created.
  SavedIdsTest() : env_("XDG_STATE_HOME", (dir_.path() / "state").string()) {
    const std::span<const unsigned char> icon = embedded_icon_png();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any dialog can hand it out.
    std::ofstream(picture_, std::ios::binary)
        .write(reinterpret_cast<const char*>(icon.data()), static_cast<std::streamsize>(icon.size()));
    // The image tool gets its file from this dialog, so the insertion runs without a user.
    context_.dialogs = std::make_shared<PreparedImageDialog>(picture_);
  }

  // The active tab decides what a drawing becomes: the edits below use "review" for annotations
  // and "home" for path objects and insertions. Tool and tab are therefore set before the shape is
  // handed over. The default points span a box of 20 by 30 mm.
  void draw(DrawTool tool, const char* tab, std::vector<Point> points = {{10, 20}, {30, 50}}) {
    state_.ui_state.update([&](UiState& s) {
      s.current_tool = tool;
      s.active_tab = tab;
    });
    finish_drawn_path(context_, finished_shape(std::move(points), tool, "#FF0000", std::nullopt, 0.5));
  }
  const ofd::OfdDocument& document() const {
    return internal::editor_document(*state_.doc_state.peek().editor->editor);
  }

  platform::testing::TempDir dir_;
  platform::testing::ScopedEnv env_;
  std::filesystem::path picture_ = dir_.path() / "picture.png";
  AppState state_ = AppState::create_standalone();
  InsertContext context_{state_, ui::Signal<std::optional<ofd::Boundary>>::standalone(std::nullopt), nullptr};
};

TEST_F(SavedIdsTest, EveryIdOfAnEditedDocumentIsAnUnsignedIntegerUsedOnce) {
  struct Edit {
    const char* name;
    std::function<void()> run;
  };
  // The lambdas capture the fixture and run later, each on a newly loaded document. A failed
  // ASSERT inside one leaves only that lambda, not the whole test.
  const Edit edits[] = {
      {"drawn annotation", [&] { draw(DrawTool::kRectangle, "review"); }},
      {"drawn free-hand annotation", [&] { draw(DrawTool::kFreeDraw, "review", {{5, 5}, {8, 9}, {12, 4}}); }},
      {"drawn path object", [&] { draw(DrawTool::kEllipse, "home"); }},
      {"inserted text",
       [&] {
         draw(DrawTool::kText, "home", {{20, 80}, {120, 95}});
         // Inserting text takes two steps: the box is drawn first, then the text is saved through
         // the same context.
         save_text_box(context_, "1", "插入的文字");
       }},
      {"inserted image", [&] { draw(DrawTool::kImage, "home", {{20, 30}, {60, 60}}); }},
      {"annotation and path on an added page",
       [&] {
         add_page(state_);
         // Page indexes start at 0, so the last page is page_count - 1. The drawings that follow
         // must land there and not on a page from the sample.
         ASSERT_TRUE(go_to_page(state_, state_.doc_state.peek().page_count - 1));
         draw(DrawTool::kRectangle, "review");
         draw(DrawTool::kArrow, "home");
       }},
      {"annotation undone and done again",
       [&] {
         draw(DrawTool::kRectangle, "review");
         // Undo followed by redo brings the annotation back, and the IDs checked after saving must
         // still be unique.
         ASSERT_TRUE(undo(state_));
         ASSERT_TRUE(redo(state_));
       }},
  };
  for (const char* sample : {"ofdrw-conv-helloworld.ofd", "ofdrw-layout-1-1.ofd"}) {
    const std::vector<std::uint8_t> original = ofd::testing::read_sample(sample);
    // Counted before any edit, as the base for the check that the edit added IDs.
    const std::size_t ids_before = ids_in_package(original).size();
    for (const Edit& edit : edits) {
      SCOPED_TRACE(std::string(sample) + ": " + edit.name);
      // Loading the sample again for every edit keeps the edits apart, so a failure belongs to the
      // one named in the trace.
      ASSERT_TRUE(load_document(state_, std::nullopt, original).has_value());
      edit.run();
      // A notice in the UI state would mean that the edit had something to report to the user.
      EXPECT_FALSE(state_.ui_state.peek().notice.has_value());

      const std::filesystem::path saved = dir_.path() / "saved.ofd";
      ASSERT_TRUE(save_document(state_, saved.string()).has_value());
      const std::vector<std::uint8_t> bytes = ofd::testing::read_file_bytes(saved);
      const std::multimap<std::string, std::string> ids = ids_in_package(bytes);
      // Without this an edit that wrote nothing would pass, because the checks below would see
      // only the sample's own IDs.
      EXPECT_GT(ids.size(), ids_before);  // the edit wrote identifiers of its own
      for (const auto& [id, part] : ids) {
        EXPECT_TRUE(is_unsigned_id(id)) << part << ": ID=\"" << id << "\"";
        // The count covers the whole package, so an ID used in two different parts fails as well.
        EXPECT_EQ(ids.count(id), 1u) << part << ": ID=\"" << id << "\"";
      }
      auto reopened = ofd::open_package(bytes);
      ASSERT_TRUE(reopened) << reopened.error().display();
    }
  }
}

// The annotation read back keeps the name the drawing got, and so does the
// path object that draws it; nothing about it depends on a name's shape.
TEST_F(SavedIdsTest, DrawnAnnotationIsFoundUnderItsNumbersAfterReopening) {
  ASSERT_TRUE(load_document(state_, std::nullopt, ofd::testing::read_sample("ofdrw-layout-1-1.ofd")).has_value());
  state_.ui_state.update([](UiState& s) { s.current_tool = DrawTool::kRectangle; });
  // Called directly rather than through draw(), so the active tab plays no part and the new
  // annotation's ID comes back to the test.
  std::optional<std::string> id =
      add_path_annotation(state_, finished_shape({{10, 20}, {30, 50}}, DrawTool::kRectangle, "#FF0000", std::nullopt, 0.5));
  ASSERT_TRUE(id.has_value());
  EXPECT_TRUE(is_unsigned_id(*id)) << *id;

  const std::filesystem::path saved = dir_.path() / "annotated.ofd";
  ASSERT_TRUE(save_document(state_, saved.string()).has_value());
  auto reopened = ofd::open_package(ofd::testing::read_file_bytes(saved));
  ASSERT_TRUE(reopened) << reopened.error().display();
  const ofd::PageAnnot* list = reopened->page_annotations(0);
  ASSERT_NE(list, nullptr);
  // Points into the list owned by reopened, which lives until the end of the test.
  const ofd::Annotation* found = nullptr;
  for (const ofd::Annotation& a : list->annots) {
    if (a.id == *id) found = &a;
  }
  ASSERT_NE(found, nullptr);
  // Both levels are optional and are dereferenced below, so the test has to stop here if either is
  // absent.
  ASSERT_TRUE(found->appearance && found->appearance->path_object);
  const std::string& path_id = found->appearance->path_object->id;
  EXPECT_TRUE(is_unsigned_id(path_id)) << path_id;
  // The annotation and the path object inside it need separate numbers, as IDs are unique in the
  // document.
  EXPECT_NE(path_id, *id);
  // The path is relative to the corner of its box: (10, 20) becomes (0, 0) and (30, 50) becomes
  // (20, 30).
  EXPECT_EQ(found->appearance->path_object->abbreviated_data, "M 0 0 L 20 0 L 20 30 L 0 30 Z");
}

}  // namespace
}  // namespace app
