#include "app/components/drawing/insertion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/actions/document_actions.h"
#include "app/actions/internal/engine.h"
#include "app/components/drawing/finished_shape.h"
#include "ofd/content_ops/page_ops.h"
#include "ofd/package/testing/sample_file.h"
#include "platform/testing/scoped_env.h"

namespace app {
namespace {

using testing::HasSubstr;

// Open dialogs that answer with a prepared file, or cancel.
class FakeDialogs : public platform::FileDialogProvider {
 public:
  std::optional<platform::FileRecord> answer;
  std::vector<platform::FileFilters> asked;

  std::optional<platform::FileRecord> pick_file(const platform::FileFilters& filters) override {
    asked.push_back(filters);
    return answer;
  }
  std::vector<platform::FileRecord> pick_files(const platform::FileFilters&) override { return {}; }
  ofd::Result<std::optional<std::filesystem::path>> save_file(std::string_view, std::span<const std::uint8_t>,
                                                               const platform::FileFilters&) override {
    return std::nullopt;
  }
};

class InsertionTest : public testing::Test {
 protected:
  InsertionTest() : env_("XDG_STATE_HOME", (dir_.path() / "state").string()) {
    auto loaded = load_document(state_, std::nullopt, ofd::testing::read_sample("ofdrw-conv-helloworld.ofd"));
    EXPECT_TRUE(loaded.has_value());
    context_.dialogs = dialogs_;
  }

  void choose(DrawTool tool, std::string tab) {
    state_.ui_state.update([&](UiState& s) {
      s.current_tool = tool;
      s.active_tab = std::move(tab);
    });
  }
  static PathData drawn(DrawTool tool, std::vector<Point> points = {{10, 20}, {30, 50}}) {
    return finished_shape(std::move(points), tool, "#FF0000", std::nullopt, 0.5);
  }
  const ofd::OfdDocument& document() const {
    return internal::editor_document(*state_.doc_state.peek().editor->editor);
  }
  std::vector<const ofd::ContentObject*> objects() const { return ofd::page_objects(*document().page(0)); }
  std::vector<ofd::Annotation> annotations() const { return document().page_annotations_cloned(0).annots; }
  UiState ui() const { return state_.ui_state.peek(); }

  platform::testing::TempDir dir_;
  platform::testing::ScopedEnv env_;
  AppState state_ = AppState::create_standalone();
  std::shared_ptr<FakeDialogs> dialogs_ = std::make_shared<FakeDialogs>();
  InsertContext context_{state_, ui::Signal<std::optional<ofd::Boundary>>::standalone(std::nullopt), nullptr};
};

TEST_F(InsertionTest, RectangleOnTheHomeTabBecomesAPathObjectAndEndsTheTool) {
  const std::size_t before = objects().size();
  choose(DrawTool::kRectangle, "home");
  testing::internal::CaptureStdout();
  finish_drawn_path(context_, drawn(DrawTool::kRectangle));
  EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("add_path_annotation add_page_object home\n"));
  ASSERT_EQ(objects().size(), before + 1);
  const auto* path = std::get_if<ofd::PathObject>(&objects().back()->value);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->boundary, "10 20 20 30");
  EXPECT_EQ(path->abbreviated_data, "M 0 0 L 20 0 L 20 30 L 0 30 Z");
  EXPECT_FALSE(ui().current_tool.has_value());
  EXPECT_TRUE(annotations().empty());
}

TEST_F(InsertionTest, RectangleOnTheReviewTabBecomesAnAnnotationAndKeepsTheTool) {
  const std::size_t before = objects().size();
  choose(DrawTool::kRectangle, "review");
  finish_drawn_path(context_, drawn(DrawTool::kRectangle));
  ASSERT_EQ(annotations().size(), 1u);
  EXPECT_EQ(annotations()[0].annot_type, "Path");
  EXPECT_EQ(annotations()[0].subtype, "Rectangle");
  EXPECT_EQ(objects().size(), before);
  EXPECT_TRUE(ui().annotation_panel_open);
  EXPECT_EQ(ui().current_tool, DrawTool::kRectangle);
}

TEST_F(InsertionTest, FreeDrawingKeepsItsToolForTheNextStroke) {
  const std::size_t before = objects().size();
  choose(DrawTool::kFreeDraw, "home");
  finish_drawn_path(context_, drawn(DrawTool::kFreeDraw, {{0, 0}, {5, 5}, {9, 2}}));
  finish_drawn_path(context_, drawn(DrawTool::kFreeDraw, {{20, 0}, {25, 5}}));
  EXPECT_EQ(objects().size(), before + 2);
  EXPECT_EQ(ui().current_tool, DrawTool::kFreeDraw);
}

TEST_F(InsertionTest, TextToolOpensTheBoxAndTextIsInsertedOnSave) {
  const std::size_t before = objects().size();
  choose(DrawTool::kText, "home");
  finish_drawn_path(context_, drawn(DrawTool::kText));
  EXPECT_EQ(context_.pending_text_box.peek(), (ofd::Boundary{10, 20, 20, 30}));
  EXPECT_EQ(objects().size(), before);
  EXPECT_EQ(ui().current_tool, DrawTool::kText);

  // An empty text closes the box and inserts nothing; the tool stays.
  save_text_box(context_, "1", "");
  EXPECT_FALSE(context_.pending_text_box.peek().has_value());
  EXPECT_EQ(objects().size(), before);
  EXPECT_EQ(ui().current_tool, DrawTool::kText);

  finish_drawn_path(context_, drawn(DrawTool::kText));
  testing::internal::CaptureStdout();
  save_text_box(context_, "1", "你好");
  EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("Saved: 你好\n"));
  ASSERT_EQ(objects().size(), before + 1);
  const auto* text = std::get_if<ofd::TextObject>(&objects().back()->value);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->plain_text(), "你好");
  EXPECT_EQ(text->boundary, "10 20 20 30");
  EXPECT_FALSE(ui().current_tool.has_value());
  EXPECT_TRUE(context_.pending_text_box.peek().has_value());  // the box stays open
}

TEST_F(InsertionTest, CancellingTheTextBoxClosesItAndEndsTheTool) {
  choose(DrawTool::kText, "home");
  context_.pending_text_box.set(ofd::Boundary{1, 2, 3, 4});
  cancel_text_box(context_);
  EXPECT_FALSE(context_.pending_text_box.peek().has_value());
  EXPECT_FALSE(ui().current_tool.has_value());
}

TEST_F(InsertionTest, TextWithoutAPendingBoxGoesToTheOrigin) {
  insert_text(context_, "x");
  const auto* text = std::get_if<ofd::TextObject>(&objects().back()->value);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->boundary, "0 0 4 3");
}

TEST_F(InsertionTest, ImageToolInsertsTheChosenFile) {
  // Images go to the document's own resources, which this invoice has.
  auto loaded = load_document(state_, std::nullopt, ofd::testing::read_sample("ofdrw-conv-20240531141733-invoice.ofd"));
  ASSERT_TRUE(loaded.has_value());
  const std::filesystem::path file = dir_.path() / "seal.PNG";
  std::ofstream(file, std::ios::binary) << "\x89PNG\r\n\x1a\n-bytes";
  dialogs_->answer = platform::file_record(file);
  const std::size_t before = objects().size();
  choose(DrawTool::kImage, "home");
  finish_drawn_path(context_, drawn(DrawTool::kImage));
  ASSERT_EQ(dialogs_->asked.size(), 1u);
  // One filter for every image type, so no type is hidden when the dialog opens.
  EXPECT_EQ(dialogs_->asked[0],
            (platform::FileFilters{{"图片文件", {"png", "jpg", "jpeg", "gif"}}}));
  ASSERT_EQ(objects().size(), before + 1);
  const auto* image = std::get_if<ofd::ImageObject>(&objects().back()->value);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->boundary, "10 20 20 30");
  EXPECT_TRUE(image->image_name.ends_with(".PNG"));
  EXPECT_FALSE(ui().current_tool.has_value());
}

TEST_F(InsertionTest, ImageDialogCancelledOrFileUnreadableKeepsTheTool) {
  const std::size_t before = objects().size();
  choose(DrawTool::kStamp, "home");
  testing::internal::CaptureStdout();
  finish_drawn_path(context_, drawn(DrawTool::kStamp));
  EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("No image selected\n"));

  dialogs_->answer = platform::file_record(dir_.path() / "missing.png");
  testing::internal::CaptureStdout();
  finish_drawn_path(context_, drawn(DrawTool::kStamp));
  EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("Error reading image file: I/O error: "));
  EXPECT_EQ(objects().size(), before);
  EXPECT_EQ(ui().current_tool, DrawTool::kStamp);
}

TEST_F(InsertionTest, NoteFromTheContextMenuGoesToTheNextAnnotationOfItsTool) {
  state_.ui_state.update([](UiState& s) {
    s.annotation_note = AnnotationNote{DrawTool::kLink, "链接", "https://example.com/?a=1&b=2"};
  });
  choose(DrawTool::kRectangle, "review");
  // A shape of another tool leaves the note alone.
  finish_drawn_path(context_, drawn(DrawTool::kRectangle));
  EXPECT_TRUE(ui().annotation_note.has_value());
  ASSERT_EQ(annotations().size(), 1u);
  EXPECT_FALSE(annotations()[0].remark.has_value());

  // Links draw nothing of their own; a highlight note shows the hand-over.
  state_.ui_state.update([](UiState& s) {
    s.annotation_note = AnnotationNote{DrawTool::kHighlight, "请核对金额", "#page=2"};
  });
  auto id = add_path_annotation(state_, drawn(DrawTool::kHighlight));
  ASSERT_TRUE(id.has_value());
  ASSERT_EQ(annotations().size(), 2u);
  const ofd::Annotation noted = annotations()[1];
  EXPECT_EQ(noted.id.empty(), false);
  EXPECT_EQ(noted.remark, "请核对金额");
  EXPECT_EQ(noted.parameters.parameters, (std::vector<ofd::Parameter>{{"URI", "#page=2"}}));
  EXPECT_FALSE(ui().annotation_note.has_value());  // used up

  add_path_annotation(state_, drawn(DrawTool::kHighlight));
  EXPECT_FALSE(annotations()[2].remark.has_value());
}

TEST_F(InsertionTest, AnnotationWithNothingToDrawIsNotAdded) {
  choose(DrawTool::kLink, "review");
  EXPECT_FALSE(add_path_annotation(state_, drawn(DrawTool::kLink)).has_value());
  EXPECT_TRUE(annotations().empty());
  EXPECT_FALSE(ui().annotation_panel_open);
  PathData nothing = drawn(DrawTool::kRectangle);
  nothing.points.clear();
  EXPECT_FALSE(add_path_annotation(state_, nothing).has_value());
  EXPECT_TRUE(annotations().empty());
}

}  // namespace
}  // namespace app
