/*
 * Tests loading and drawing against a real application state, with sample files and one package
 * built in memory. A test loads bytes, then reads the state back through peek() to see what the
 * load replaced, reset or left alone. Pages beyond the first are drawn by draw_pages on the
 * calling thread, so results can be checked as soon as it returns. The stamp ties the cases
 * together: a load keeps it, drawing keeps it, and a failed page is tried again only under a
 * different one.
 */
#include "app/actions/document_actions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "ofd/document/open_package.h"
#include "ofd/document/testing/package_fixture.h"
#include "ofd/package/testing/sample_file.h"
#include "platform/testing/scoped_env.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::StartsWith;

// Opening this sample must fail, so the sweep over all samples skips it and the failed-load test
// uses it.
constexpr const char* kMalformed = "libofd-sample0-malformed.ofd";

// Every load refreshes the user identity file: keep it in a private folder.
class DocumentActionsTest : public testing::Test {
 protected:
  // The process id keeps test processes running at the same time out of each other's folder.
  DocumentActionsTest()
      : state_dir_(fs::temp_directory_path() /
                   ("app-actions-" + std::to_string(::getpid()))),
        env_("XDG_STATE_HOME", state_dir_.string()) {}
  // This body runs before the members are destroyed, so the variable still points at the folder
  // while it is removed.
  ~DocumentActionsTest() override { fs::remove_all(state_dir_); }

  // Declaration order matters: env_ is built from state_dir_, and state_ is created last, with the
  // private folder already in force.
  fs::path state_dir_;
  platform::testing::ScopedEnv env_;
  AppState state_ = AppState::create_standalone();
};

TEST_F(DocumentActionsTest, RenderSettingsOfTheApplication) {
  ofd::RenderConfig c = app_render_config();
  EXPECT_EQ(c.dpi, 96.0);
  EXPECT_EQ(c.scale, 1.0);
  EXPECT_EQ(c.background_color.space, ofd::ColorSpaceType::kRgb);
  EXPECT_EQ(c.background_color.components, (std::array<double, 4>{1, 1, 1, 0}));
  EXPECT_EQ(c.background_color.alpha, 1.0);
  EXPECT_TRUE(c.render_background);
  EXPECT_FALSE(c.render_templates);
  EXPECT_TRUE(c.render_annotations);
  EXPECT_TRUE(c.antialias);
  EXPECT_EQ(c.max_texture_size, (std::pair<std::uint32_t, std::uint32_t>{4096, 4096}));
  EXPECT_EQ(c.image_cache_size, 100u);
  // This choice makes render_page store the SVG text itself; any other backend gives an <img> tag
  // holding a PNG data URI.
  EXPECT_EQ(c.backend_type, ofd::BackendType::kSvg);
  EXPECT_EQ(c.page_margin, 0.0);
}

// Every sample loads with its first page drawn and the others waiting;
// drawing them afterwards gives every page.
TEST_F(DocumentActionsTest, LoadsEverySampleAndRendersAllItsPages) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(OFD_SAMPLES_DIR)) {
    if (e.path().extension() == ".ofd" && e.path().filename() != kMalformed) {
      files.push_back(e.path());
    }
  }
  // Without this guard a wrong or empty samples folder would let the loop below pass without
  // checking a single file.
  ASSERT_GT(files.size(), 50u);
  // Directory iteration has no fixed order; sorting makes the sequence of loads into the one
  // shared state repeatable.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    std::string stamp = state_.doc_state.peek().doc_mod_stamp;
    auto loaded = load_document(state_, file.string(), ofd::testing::read_file_bytes(file));
    ASSERT_TRUE(loaded.has_value()) << loaded.error();

    DocState doc = state_.doc_state.peek();
    EXPECT_EQ(doc.doc_mod_stamp, stamp);
    EXPECT_EQ(doc.file_path, file.string());
    EXPECT_NE(doc.editor, nullptr);
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(doc.current_page, 0u);
    EXPECT_FALSE(doc.summary.title.empty());
    EXPECT_FALSE(doc.summary.author.empty());
    ASSERT_EQ(doc.page_count, doc.pages.size());
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
      EXPECT_EQ(doc.pages[i].content.has_value(), i == 0) << "page " << i;
      all.push_back(i);
    }
    // Kept because `doc` is read again after drawing; the ids of the placeholders must survive
    // being replaced by drawn pages.
    const DocState waiting = doc;
    // Page 0 is in the list too, but it has content already and is skipped.
    draw_pages(state_, all);
    doc = state_.doc_state.peek();
    // Drawing is not an edit. A new stamp here would make draw_pages drop the pages still to be
    // stored.
    EXPECT_EQ(doc.doc_mod_stamp, stamp);
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
      const RenderedPage& p = doc.pages[i];
      EXPECT_EQ(p.id, waiting.pages[i].id);
      EXPECT_EQ(p.id, "page" + std::to_string(i + 1));
      EXPECT_EQ(p.index, i);
      ASSERT_TRUE(p.content.has_value());
      EXPECT_THAT(*p.content, HasSubstr("<svg"));
      EXPECT_GT(p.width, 0);
      EXPECT_GT(p.height, 0);
    }
    EXPECT_EQ(state_.ui_state.peek().zoom, 100.0);
  }
}

TEST_F(DocumentActionsTest, LoadSetsSummaryPagesAndClearsSelection) {
  // Every value set here differs from what a load leaves behind, so the checks at the end fail if
  // a reset is missed.
  state_.ui_state.update([](UiState& s) {
    s.zoom = 250;
    s.selected_object_ids = {"3"};
    s.selected_annotation_ids = {"7"};
  });
  state_.selection_state.update([](SelectionState& s) { s.items.push_back(SelectionItem{}); });

  auto loaded = load_document(state_, std::nullopt, ofd::testing::read_sample("ofdrw-layout-1-1.ofd"));
  ASSERT_TRUE(loaded.has_value()) << loaded.error();
  DocState doc = state_.doc_state.peek();
  EXPECT_EQ(doc.page_count, 3u);
  ASSERT_EQ(doc.pages.size(), 3u);
  // Ids count from one and indices from zero: index 2 is "page3".
  EXPECT_EQ(doc.pages[2].id, "page3");
  EXPECT_EQ(doc.pages[0].width, 210);
  EXPECT_EQ(doc.pages[0].height, 297);
  EXPECT_FALSE(doc.file_path.has_value());
  ASSERT_TRUE(doc.user_info.has_value());
  EXPECT_FALSE(doc.user_info->id.empty());
  // Finding the file here also shows that the fixture's variable redirects the identity file into
  // the private folder.
  EXPECT_TRUE(fs::exists(state_dir_ / "tarvo-editor" / "user_info.json"));

  UiState ui = state_.ui_state.peek();
  EXPECT_EQ(ui.zoom, 100.0);
  EXPECT_TRUE(ui.selected_object_ids.empty());
  EXPECT_TRUE(ui.selected_annotation_ids.empty());
  EXPECT_TRUE(state_.selection_state.peek().items.empty());
}

TEST_F(DocumentActionsTest, SecondLoadReplacesTheDocumentAndPickedFileDropsThePath) {
  ASSERT_TRUE(load_document(state_, "/tmp/first.ofd",
                            ofd::testing::read_sample("ofdrw-conv-999.ofd")));
  // Stands in for an edited document open on its fifth page. The next file has one page, so a
  // current page of 4 left over would point past its end.
  state_.doc_state.update([](DocState& d) {
    d.modified = true;
    d.current_page = 4;
  });
  EditorHandle first = state_.doc_state.peek().editor;
  std::string stamp = state_.doc_state.peek().doc_mod_stamp;

  ASSERT_TRUE(load_document(state_, std::nullopt,
                            ofd::testing::read_sample("ofdrw-conv-helloworld.ofd")));
  DocState doc = state_.doc_state.peek();
  EXPECT_NE(doc.editor, first);
  EXPECT_EQ(doc.page_count, 1u);
  EXPECT_EQ(doc.current_page, 0u);
  EXPECT_FALSE(doc.modified);
  EXPECT_FALSE(doc.file_path.has_value());
  EXPECT_EQ(doc.doc_mod_stamp, stamp);
}

// A failed parse returns before the document state is written, so editor, path and pages must
// equal the earlier copy. Only the UI state changes.
TEST_F(DocumentActionsTest, FailedLoadKeepsTheDocumentAndIsReportedUntilALoadSucceeds) {
  ASSERT_TRUE(load_document(state_, "/tmp/kept.ofd",
                            ofd::testing::read_sample("ofdrw-conv-helloworld.ofd")));
  DocState before = state_.doc_state.peek();

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases = {
      {"not a zip", std::vector<std::uint8_t>(100, 'x')},
      {"empty", {}},
      {"malformed sample", ofd::testing::read_sample(kMalformed)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The capture ends before the first ASSERT: a failed ASSERT leaves the test at once, and a
    // capture still open would break the next one.
    testing::internal::CaptureStderr();
    auto loaded = load_document(state_, "/tmp/other.ofd", std::move(c.bytes));
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(loaded.has_value());
    EXPECT_THAT(loaded.error(), StartsWith("Failed to parse OFD document: "));
    EXPECT_THAT(err, HasSubstr("Failed to load document: " + loaded.error() + "\n"));
    DocState after = state_.doc_state.peek();
    EXPECT_EQ(after.editor, before.editor);
    EXPECT_EQ(after.file_path, before.file_path);
    EXPECT_EQ(after.pages, before.pages);
    // The window shows it: the welcome screen the load error, the status
    // bar the notice.
    const UiState ui = state_.ui_state.peek();
    EXPECT_EQ(ui.load_error, loaded.error());
    EXPECT_EQ(ui.notice, (Notice{"load_failed", loaded.error()}));
  }
  // The error of the last case is still set at this point, so the two checks below prove that a
  // successful load clears it.
  ASSERT_TRUE(load_document(state_, std::nullopt, ofd::testing::read_sample("ofdrw-conv-helloworld.ofd")));
  EXPECT_FALSE(state_.ui_state.peek().load_error.has_value());
  EXPECT_FALSE(state_.ui_state.peek().notice.has_value());
}

TEST_F(DocumentActionsTest, RenderPageSizesAndOutOfRange) {
  ASSERT_TRUE(load_document(state_, std::nullopt,
                            ofd::testing::read_sample("ofdrw-conv-helloworld.ofd")));
  auto doc = state_.doc_state.peek();
  // Reading the document through a fresh open keeps the test off the editor.
  auto opened = ofd::open_package(ofd::testing::read_sample("ofdrw-conv-helloworld.ofd"));
  ASSERT_TRUE(opened.has_value());
  // The file has one page, so 1 is the first index out of range. The check against page_count()
  // answers before anything is read: "Failed to render page 1: no page at index 1".
  auto page = render_page(1, *opened, app_render_config());
  ASSERT_FALSE(page.has_value());
  EXPECT_THAT(page.error(), StartsWith("Failed to render page 1: "));
  auto first = render_page(0, *opened, app_render_config());
  ASSERT_TRUE(first.has_value()) << first.error();
  // The same bytes and settings must give the same drawing, whether made during the load or from a
  // separately opened package.
  EXPECT_EQ(first->content, doc.pages[0].content);
  EXPECT_EQ(first->text, doc.pages[0].text);
  // This file's page has no Area of its own: the document's default box
  // gives its size instead of failing the load.
  EXPECT_TRUE(opened->page(0)->area.physical_box.empty());
  EXPECT_EQ(first->width, 210);
  EXPECT_EQ(first->height, 297);
}

// A page that cannot be drawn is reported once, not drawn again on every
// request (the thumbnails ask for the pages near the view on every state
// write), until the document changes.
TEST_F(DocumentActionsTest, APageThatFailsIsNotDrawnAgainUntilTheDocumentChanges) {
  ofd::testing::PackageFixture fx;
  // The Area element is never closed, so the part cannot be parsed. The load still succeeds
  // because it draws page 0 alone and leaves page 1 as a placeholder.
  fx.parts["Doc_0/Pages/Page_1/Content.xml"] =
      "<ofd:Page xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:Area>";
  ASSERT_TRUE(load_document(state_, std::nullopt, fx.build()));
  // Counts the reports in the captured text. The number in the message is the zero-based index, so
  // "page 1" means the second page.
  const auto failures = [&](const std::string& err) {
    std::size_t n = 0;
    for (std::size_t at = err.find("Failed to render page 1"); at != std::string::npos;
         at = err.find("Failed to render page 1", at + 1)) {
      ++n;
    }
    return n;
  };
  testing::internal::CaptureStderr();
  draw_pages(state_, {1});
  // Nothing is drawn here: page 1 is marked failed under the current stamp and page 0 has content.
  // That leaves one report from two calls.
  draw_pages(state_, {1, 0});
  EXPECT_EQ(failures(testing::internal::GetCapturedStderr()), 1u);
  EXPECT_FALSE(state_.doc_state.peek().pages[1].content);

  // Only the stamp is changed, not `modified`, because the stamp alone decides whether a failed
  // page is tried again. The first call below fails anew and the second is skipped.
  state_.doc_state.update([](DocState& d) { d.doc_mod_stamp = "changed"; });
  testing::internal::CaptureStderr();
  draw_pages(state_, {1});
  draw_pages(state_, {1});
  EXPECT_EQ(failures(testing::internal::GetCapturedStderr()), 1u);

  // Another document starts afresh.
  ASSERT_TRUE(load_document(state_, std::nullopt, fx.build()));
  // The stamp was "changed" before the reload as well. Had the old failure mark survived, it would
  // match, the page would be skipped and the count would be 0; fresh placeholders make it 1.
  state_.doc_state.update([](DocState& d) { d.doc_mod_stamp = "changed"; });
  testing::internal::CaptureStderr();
  draw_pages(state_, {1});
  EXPECT_EQ(failures(testing::internal::GetCapturedStderr()), 1u);
}

}  // namespace
}  // namespace app
