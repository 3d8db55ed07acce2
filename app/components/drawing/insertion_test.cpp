/*
 * Drives the insertion callbacks against a loaded sample document and checks what page 0 and the
 * UI state hold afterwards. The fixture loads the sample into a standalone state; a test then
 * picks a tool and a tab, hands over a shape made by finished_shape, and reads back objects,
 * annotations, notice and tool. A fake dialog provider takes the place of the desktop dialogs, so
 * a test sets the chosen file before it draws. The longest test goes on to save, reopen and render
 * the document.
 */
#include "app/components/drawing/insertion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/actions/document_actions.h"
#include "app/actions/edit_actions.h"
#include "app/actions/notice_actions.h"
#include "app/assets/window_icon.h"
#include "app/lang/language_pack.h"
#include "app/actions/internal/engine.h"
#include "app/components/drawing/finished_shape.h"
#include "ofd/content_ops/page_ops.h"
#include "ofd/document/open_package.h"
#include "ofd/package/zip_reader.h"
#include "ofd/package/testing/sample_file.h"
#include "ofd/package/testing/zip_builder.h"
#include "ofd/render/system_font.h"
#include "platform/testing/scoped_env.h"

namespace app {
namespace {

using testing::HasSubstr;

// Open dialogs that answer with a prepared file, or cancel.
class FakeDialogs : public platform::FileDialogProvider {
 public:
  // Empty until a test sets it, which the callbacks see as a cancelled dialog.
  std::optional<platform::FileRecord> answer;
  // The filters of each pick_file call in order, so its size also tells how often a dialog was
  // opened.
  std::vector<platform::FileFilters> asked;

  std::optional<platform::FileRecord> pick_file(const platform::FileFilters& filters) override {
    asked.push_back(filters);
    return answer;
  }
  std::vector<platform::FileRecord> pick_files(const platform::FileFilters&) override { return {}; }
  // Succeeds with no path, the same answer as a save dialog that was cancelled.
  ofd::Result<std::optional<std::filesystem::path>> save_file(std::string_view, std::span<const std::uint8_t>,
                                                               const platform::FileFilters&) override {
    return std::nullopt;
  }
};

class InsertionTest : public testing::Test {
 protected:
  // dir_ is declared before env_ because members are initialised in that order and env_ needs the
  // directory's path. The variable is therefore set before state_ is created and before the body
  // loads a document.
  InsertionTest() : env_("XDG_STATE_HOME", (dir_.path() / "state").string()) {
    auto loaded = load_document(state_, std::nullopt, ofd::testing::read_sample("ofdrw-conv-helloworld.ofd"));
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed load
    // is only recorded here.
    EXPECT_TRUE(loaded.has_value());
    // context_ starts with null dialogs, which would mean the desktop ones. The context shares the
    // fake with dialogs_, so an answer set later reaches the callbacks.
    context_.dialogs = dialogs_;
  }

  // Both values matter on their own: finish_drawn_path chooses between content and annotation by
  // the tab, and insert_drawn_content then goes by the current tool, not by the shape's.
  void choose(DrawTool tool, std::string tab) {
    state_.ui_state.update([&](UiState& s) {
      s.current_tool = tool;
      s.active_tab = std::move(tab);
    });
  }
  // The default corners give the box the tests expect as "10 20 20 30": left 10, top 20, width 30
  // - 10 and height 50 - 20.
  static PathData drawn(DrawTool tool, std::vector<Point> points = {{10, 20}, {30, 50}}) {
    return finished_shape(std::move(points), tool, "#FF0000", std::nullopt, 0.5);
  }
  // Goes through the state on each call, so a check made after an edit or a new load reads the
  // current document. It needs a document to be loaded, as the editor pointer is followed
  // unchecked.
  const ofd::OfdDocument& document() const {
    return internal::editor_document(*state_.doc_state.peek().editor->editor);
  }
  // These are pointers into the page, not copies, so fetch them again after an edit; annotations()
  // below returns copies.
  std::vector<const ofd::ContentObject*> objects() const { return ofd::page_objects(*document().page(0)); }
  std::vector<ofd::Annotation> annotations() const { return document().page_annotations_cloned(0).annots; }
  UiState ui() const { return state_.ui_state.peek(); }

  platform::testing::TempDir dir_;
  platform::testing::ScopedEnv env_;
  AppState state_ = AppState::create_standalone();
  std::shared_ptr<FakeDialogs> dialogs_ = std::make_shared<FakeDialogs>();
  // The context holds its own AppState made from state_, and the tests rely on the two sharing
  // their signals: callbacks write through the context, and ui() reads through state_.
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
  // Path data counts from the corner of the boundary, not of the page, so the point (10, 20)
  // becomes 0 0 and (30, 50) becomes 20 30.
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
  // The annotation goes to the page's annotation list, so the count of content objects must not
  // move.
  EXPECT_EQ(objects().size(), before);
  EXPECT_TRUE(ui().annotation_panel_open);
  EXPECT_EQ(ui().current_tool, DrawTool::kRectangle);
}

TEST_F(InsertionTest, FreeDrawingKeepsItsToolForTheNextStroke) {
  const std::size_t before = objects().size();
  choose(DrawTool::kFreeDraw, "home");
  finish_drawn_path(context_, drawn(DrawTool::kFreeDraw, {{0, 0}, {5, 5}, {9, 2}}));
  // No second choose() comes before this stroke, as it would hide a tool that had ended.
  finish_drawn_path(context_, drawn(DrawTool::kFreeDraw, {{20, 0}, {25, 5}}));
  EXPECT_EQ(objects().size(), before + 2);
  // This check is the one that proves the tool stayed. With no current tool the second stroke
  // would still be added, since the path branch builds from the shape's own tool.
  EXPECT_EQ(ui().current_tool, DrawTool::kFreeDraw);
}

TEST_F(InsertionTest, TextToolOpensTheBoxAndTextIsInsertedOnSave) {
  const std::size_t before = objects().size();
  choose(DrawTool::kText, "home");
  finish_drawn_path(context_, drawn(DrawTool::kText));
  // Drawing with the text tool only records the box; the object is made when the text is saved.
  EXPECT_EQ(context_.pending_text_box.peek(), (ofd::Boundary{10, 20, 20, 30}));
  EXPECT_EQ(objects().size(), before);
  EXPECT_EQ(ui().current_tool, DrawTool::kText);

  // An empty text closes the box and inserts nothing; the tool stays.
  save_text_box(context_, "1", "");
  EXPECT_FALSE(context_.pending_text_box.peek().has_value());
  EXPECT_EQ(objects().size(), before);
  EXPECT_EQ(ui().current_tool, DrawTool::kText);

  // The empty save closed the box, so it has to be drawn again; otherwise the text would land in
  // the 4 x 3 default box.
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
  // The box is set directly, since cancelling does not depend on how it was opened.
  context_.pending_text_box.set(ofd::Boundary{1, 2, 3, 4});
  cancel_text_box(context_);
  EXPECT_FALSE(context_.pending_text_box.peek().has_value());
  EXPECT_FALSE(ui().current_tool.has_value());
}

TEST_F(InsertionTest, TextWithoutAPendingBoxGoesToTheOrigin) {
  // Neither a tool nor a box is set here, so insert_text falls back to its default box.
  insert_text(context_, "x");
  const auto* text = std::get_if<ofd::TextObject>(&objects().back()->value);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->boundary, "0 0 4 3");
}

TEST_F(InsertionTest, ImageToolInsertsTheChosenFile) {
  const std::filesystem::path file = dir_.path() / "seal.PNG";
  // The leading bytes are the PNG signature, which is enough for the file to count as an image
  // although no picture follows. The temporary stream closes at the end of the statement, so the
  // file is complete before it is read.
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
  // The extension is taken from the file name as written, so its upper case must survive.
  EXPECT_TRUE(image->image_name.ends_with(".PNG"));
  EXPECT_FALSE(ui().current_tool.has_value());
}

TEST_F(InsertionTest, ImageDialogCancelledOrFileUnreadableKeepsTheTool) {
  const std::size_t before = objects().size();
  choose(DrawTool::kStamp, "home");
  testing::internal::CaptureStdout();
  // The fake has no answer yet, so this first attempt is the cancelled one.
  finish_drawn_path(context_, drawn(DrawTool::kStamp));
  EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("No image selected\n"));

  EXPECT_FALSE(ui().notice.has_value());  // a cancel needs no word

  // A file that cannot be read, or is no image (inserted, it would show
  // nothing), is refused with a notice that says why.
  const std::filesystem::path text_file = dir_.path() / "notes.png";
  // The name ends in .png but the content is plain text: the bytes decide what is an image, not
  // the extension.
  std::ofstream(text_file) << "plain text";
  // Each row gives the file picked, the start of the printed line, the notice's key and a part of
  // its detail. The missing file's detail is matched only up to the system's own error text.
  const struct {
    std::filesystem::path file;
    const char* printed;
    const char* key;
    std::string detail;
  } refused[] = {
      {dir_.path() / "missing.png", "Error reading image file: I/O error: ", "insert_image_failed", "I/O error: "},
      {text_file, "Not an image file: ", "not_an_image", text_file.string()},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.file);
    dialogs_->answer = platform::file_record(r.file);
    testing::internal::CaptureStdout();
    finish_drawn_path(context_, drawn(DrawTool::kStamp));
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr(r.printed));
    ASSERT_TRUE(ui().notice.has_value());
    // The notice is not cleared between rows, so the differing keys show that each row put up its
    // own.
    EXPECT_EQ(ui().notice->key, r.key);
    EXPECT_THAT(ui().notice->detail, HasSubstr(r.detail));
    EXPECT_EQ(objects().size(), before);
    // The loop never chooses the tool again, so each refusal has to leave it in place for the next
    // row.
    EXPECT_EQ(ui().current_tool, DrawTool::kStamp);
  }
}

// The sample without its PublicRes part (every real sample has one).
std::vector<std::uint8_t> without_public_res(const std::vector<std::uint8_t>& package) {
  // The function returns a value, which rules out ASSERT; if reading fails, the expectation
  // records it and the loop runs over an empty list.
  auto entries = ofd::read_zip_entries(package);
  EXPECT_TRUE(entries.has_value());
  ofd::testing::ZipBuilder zip;
  for (const ofd::ZipEntry& entry : entries.value_or(ofd::ZipEntries{})) {
    if (entry.name == "Doc_0/PublicRes.xml") continue;
    std::string text(entry.data.begin(), entry.data.end());
    if (entry.name == "Doc_0/Document.xml") {
      const std::string reference = "<ofd:PublicRes>PublicRes.xml</ofd:PublicRes>";
      // The part and the reference to it go together, or the document would name an entry that is
      // not there. The reference must occur in exactly this form, because erase throws when find
      // returns npos.
      text.erase(text.find(reference), reference.size());
    }
    zip.add(entry.name, text);
  }
  return zip.build();
}

// Real documents with and without DocumentRes and PublicRes parts: an image
// and a text inserted through the tools are saved, read back and drawn,
// every entry no edit touched keeps its bytes, and the text names a font
// of the family chosen, not the document's first font.
TEST_F(InsertionTest, InsertedImageAndTextAreSavedReadBackAndDrawn) {
  struct Case {
    const char* sample;
    std::set<std::string> changed;  // the entries the two insertions rewrite
    bool drop_public_res = false;
  };
  // The sets name only entries the original package already has. In the row without PublicRes the
  // save creates that part, so it is not listed as changed.
  const Case cases[] = {
      {"ofdrw-conv-helloworld.ofd",
       {"Doc_0/Document.xml", "Doc_0/PublicRes.xml", "Doc_0/Pages/Page_0/Content.xml"}},
      {"ofdrw-conv-helloworld.ofd", {"Doc_0/Document.xml", "Doc_0/Pages/Page_0/Content.xml"}, true},
      {"libofd-sample1-12pages.ofd",
       {"Doc_0/Document.xml", "Doc_0/PublicRes.xml", "Doc_0/Pages/Page_0/Content.xml"}},
      {"ofdrw-conv-20240531141733-invoice.ofd",
       {"Doc_0/Document.xml", "Doc_0/PublicRes.xml", "Doc_0/DocumentRes.xml",
        "Doc_0/Pages/Page_0/Content.xml"}},
      {"ofdrw-conv-999.ofd",
       {"Doc_0/Document.xml", "Doc_0/PublicRes.xml", "Doc_0/DocumentRes.xml",
        "Doc_0/Pages/Page_0/Content.xml"}},
  };
  // This test renders the page, so it uses the application's own icon, a complete PNG, as the
  // picture.
  const std::span<const unsigned char> icon = embedded_icon_png();
  const std::vector<std::uint8_t> png(icon.begin(), icon.end());
  const std::filesystem::path file = dir_.path() / "picture.png";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                              static_cast<std::streamsize>(png.size()));
  dialogs_->answer = platform::file_record(file);

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sample) + (c.drop_public_res ? " without PublicRes" : ""));
    std::vector<std::uint8_t> original = ofd::testing::read_sample(c.sample);
    if (c.drop_public_res) original = without_public_res(original);
    ASSERT_TRUE(load_document(state_, std::nullopt, original).has_value());
    // Noted before the insertions, because adding the image creates this part where the document
    // has none.
    const bool had_document_res = document().document_res.has_value();
    ASSERT_EQ(document().public_res.has_value(), !c.drop_public_res);

    choose(DrawTool::kImage, "home");
    // The corners (20, 30) and (60, 60) give the boundary "20 30 40 30", by which the image is
    // found again below.
    finish_drawn_path(context_, drawn(DrawTool::kImage, {{20, 30}, {60, 60}}));
    // Inserting the image ended its tool, so the text tool has to be chosen afresh.
    choose(DrawTool::kText, "home");
    finish_drawn_path(context_, drawn(DrawTool::kText, {{20, 80}, {120, 95}}));
    save_text_box(context_, "1", "插入的文字 Inserted");
    // The streamed message is evaluated only on failure, when a notice exists, so following the
    // optional here is sound.
    EXPECT_FALSE(ui().notice.has_value()) << notice_text(*ui().notice, pack_for_language("en"));
    ASSERT_TRUE(document().document_res.has_value());

    const std::filesystem::path saved = dir_.path() / "saved.ofd";
    ASSERT_TRUE(save_document(state_, saved.string()).has_value());
    const std::vector<std::uint8_t> bytes = ofd::testing::read_file_bytes(saved);
    auto before = ofd::read_zip_entries(original);
    auto after = ofd::read_zip_entries(bytes);
    ASSERT_TRUE(before && after);
    std::set<std::string> changed;
    // Walks the original's entries only: each file must still be there, and those with different
    // bytes are collected. Names ending in a slash are directories and hold nothing to compare.
    for (const ofd::ZipEntry& entry : *before) {
      if (entry.name.ends_with("/")) continue;
      const ofd::ZipEntry* kept = ofd::find_zip_entry(*after, entry.name);
      ASSERT_NE(kept, nullptr) << entry.name;
      if (kept->data != entry.data) changed.insert(entry.name);
    }
    EXPECT_EQ(changed, c.changed);

    auto reopened = ofd::open_package(bytes);
    ASSERT_TRUE(reopened) << reopened.error().display();
    EXPECT_EQ(reopened->document_res.has_value(), true);
    // A part created by the insertion must also be named in the document; where there was one
    // before, its own name is left unchecked.
    if (!had_document_res) {
      EXPECT_EQ(reopened->document.common_data.document_res, "DocumentRes.xml");
    }
    ASSERT_TRUE(reopened->public_res.has_value());
    EXPECT_EQ(reopened->document.common_data.public_res, "PublicRes.xml");
    const ofd::Page* page = reopened->page(0);
    ASSERT_NE(page, nullptr);
    const ofd::ImageObject* image = nullptr;
    const ofd::TextObject* text = nullptr;
    // The samples have content of their own, so the two new objects are picked out by boundary and
    // by text.
    for (const ofd::ContentObject* object : ofd::page_objects(*page)) {
      if (const auto* i = object->get_if<ofd::ImageObject>(); i && i->boundary == "20 30 40 30") image = i;
      if (const auto* t = object->get_if<ofd::TextObject>(); t && t->plain_text() == "插入的文字 Inserted") text = t;
    }
    ASSERT_NE(image, nullptr);
    ASSERT_NE(text, nullptr);
    const ofd::MultiMedia* media = reopened->find_multimedia(image->resource_id);
    ASSERT_NE(media, nullptr);
    // The picture must come back byte for byte, found through the identifier the image object
    // refers to.
    EXPECT_EQ(media->data, png);
    const ofd::RFont* font = reopened->find_font(text->font.font_id);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->family_name, ui().draw_style.font_family);
    EXPECT_EQ(font->font_name, ui().draw_style.font_family);
    EXPECT_FALSE(font->data.has_value());  // known by name: no file to read, none missed

    auto drawn_page = render_page(0, *reopened, app_render_config());
    ASSERT_TRUE(drawn_page) << drawn_page.error();
    ASSERT_TRUE(drawn_page->content.has_value());
    EXPECT_THAT(*drawn_page->content, HasSubstr("data:image/png;base64,iVBORw0KGgo"));
    // Each glyph is placed on its own, opaque, in the system face that
    // draws the family chosen, at the style's 12 pt (4.2333 mm).
    const ofd::SystemFont face = ofd::find_system_font(ui().draw_style.font_family);
    ASSERT_TRUE(face.face);
    EXPECT_THAT(*drawn_page->content,
                HasSubstr("<text font-family=\"" + face.face->family() + "\" font-size=\"4.2333\" fill=\"#000000\">"
                          "<tspan x=\"2.000000\" y=\"11.613360\">插</tspan>"));
  }
}

TEST_F(InsertionTest, NoteFromTheContextMenuGoesToTheNextAnnotationOfItsTool) {
  state_.ui_state.update([](UiState& s) {
    s.annotation_note = AnnotationNote{DrawTool::kLink, "链接", "https://example.com/?a=1&b=2"};
  });
  choose(DrawTool::kRectangle, "review");
  // A shape of another tool leaves the note alone.
  finish_drawn_path(context_, drawn(DrawTool::kRectangle));
  // The note is for kLink and the shape is a rectangle, so it is neither applied nor used up.
  EXPECT_TRUE(ui().annotation_note.has_value());
  ASSERT_EQ(annotations().size(), 1u);
  EXPECT_FALSE(annotations()[0].remark.has_value());

  // Links draw nothing of their own; a highlight note shows the hand-over.
  state_.ui_state.update([](UiState& s) {
    // This replaces the link note that is still waiting, as the state holds one note at a time.
    s.annotation_note = AnnotationNote{DrawTool::kHighlight, "请核对金额", "#page=2"};
  });
  // Called directly, because finish_drawn_path drops the identifier that is compared below.
  auto id = add_path_annotation(state_, drawn(DrawTool::kHighlight));
  ASSERT_TRUE(id.has_value());
  ASSERT_EQ(annotations().size(), 2u);
  const ofd::Annotation noted = annotations()[1];
  EXPECT_EQ(noted.id, *id);
  EXPECT_EQ(noted.remark, "请核对金额");
  EXPECT_EQ(noted.parameters.parameters, (std::vector<ofd::Parameter>{{"URI", "#page=2"}}));
  EXPECT_FALSE(ui().annotation_note.has_value());  // used up

  // The same tool again, now without a note: the earlier text must not stick to a second
  // annotation.
  add_path_annotation(state_, drawn(DrawTool::kHighlight));
  EXPECT_FALSE(annotations()[2].remark.has_value());
}

TEST_F(InsertionTest, AnnotationWithNothingToDrawIsNotAdded) {
  choose(DrawTool::kLink, "review");
  // The builder gives nothing for a link, and the function returns before it adds an annotation or
  // opens the panel.
  EXPECT_FALSE(add_path_annotation(state_, drawn(DrawTool::kLink)).has_value());
  EXPECT_TRUE(annotations().empty());
  EXPECT_FALSE(ui().annotation_panel_open);
  PathData nothing = drawn(DrawTool::kRectangle);
  // Only the points go; the boundary computed from them stays, so it is the empty point list that
  // makes the builder refuse.
  nothing.points.clear();
  EXPECT_FALSE(add_path_annotation(state_, nothing).has_value());
  EXPECT_TRUE(annotations().empty());
}

}  // namespace
}  // namespace app
