#include "app/components/page_view/page_viewer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>

#include "app/actions/edit_actions.h"
#include "app/components/page_view/svg_render_layer.h"
#include "app/components/page_view/welcome_screen.h"
#include "app/components/page_view/testing/page_view_fixture.h"
#include "ofd/document/testing/package_fixture.h"
#include "ofd/package/testing/without_entry.h"

namespace app {
namespace {

using ::testing::HasSubstr;

class PageViewerTest : public testing::PageViewTest {
 protected:
  void SetUp() override {
    ::testing::internal::CaptureStderr();
    mount(PageViewer, PageViewerProps{});
    startup_errors_ = ::testing::internal::GetCapturedStderr();
  }
  std::string startup_errors_;
};

TEST_F(PageViewerTest, WithoutADocumentTheWelcomeScreenShowsAndNoLayer) {
  EXPECT_EQ(count("welcome-screen"), 1u);
  EXPECT_EQ(count("interaction-layer"), 0u);
  EXPECT_EQ(count("svg-render-layer"), 0u);
  EXPECT_EQ(app_.dom().text(first("welcome-title")), "欢迎使用 OFD 阅读器");
  ui::NodeId input = app_.by_id("file-upload-input-welcome");
  EXPECT_EQ(app_.dom().attr(input, "accept"), ".ofd");
  EXPECT_EQ(app_.dom().attr(first("welcome-upload-btn"), "for"), "file-upload-input-welcome");
  ui::NodeId link = first("welcome-link");
  EXPECT_EQ(app_.dom().attr(link, "href"), kProductSiteUrl);
  // The link opens in the system's browser; the web view never follows it.
  EXPECT_EQ(app_.dom().node(link).listeners.at("click").prevent, ui::Condition::always());
  // The start-up stamp check finds no editor to render with.
  EXPECT_THAT(startup_errors_, HasSubstr("Failed to rerender page: No editor available"));
  // 800 x 600 at zoom 80 while nothing is loaded.
  EXPECT_EQ(style(first("page-wrapper"), "width"), "800px");
  EXPECT_EQ(style(first("grid-container"), "min-width"), "640px");
}

// The page's shortcuts pressed over the welcome screen say why they do
// nothing; other keys and typing into a field pass unanswered.
TEST_F(PageViewerTest, WithoutADocumentShortcutsSayWhy) {
  struct Case {
    const char* key;
    bool ctrl;
    bool noticed;
  };
  const Case cases[] = {
      {"s", true, true},  {"z", true, true},      {"y", true, true}, {"Delete", false, true},
      {"Backspace", false, true}, {"s", false, false}, {"a", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ctrl ? "Ctrl+" : "") + c.key);
    state_.ui_state.update([](UiState& s) { s.notice.reset(); });
    app_.key_down(first("welcome-screen"), c.key, c.ctrl);
    EXPECT_EQ(state_.ui_state.peek().notice.has_value(), c.noticed);
    if (c.noticed) {
      EXPECT_EQ(state_.ui_state.peek().notice->key, "no_document");
    }
  }
  EXPECT_EQ(app_.dom().attr(first("page-viewer"), "tabindex"), "-1");
  // With a document the page's own layer answers; the view adds nothing.
  load("ofdrw-conv-helloworld.ofd");
  state_.ui_state.update([](UiState& s) { s.notice.reset(); });
  app_.key_down(first("page-viewer"), "Delete");
  EXPECT_FALSE(state_.ui_state.peek().notice.has_value());
}

TEST_F(PageViewerTest, AFileChosenInTheWelcomeScreenIsLoadedAndShown) {
  ui::NodeId input = app_.by_id("file-upload-input-welcome");
  // Cancelling the dialog (no file) does nothing.
  app_.choose_files(input, {});
  EXPECT_EQ(count("welcome-error"), 0u);
  // A file that cannot be read says so.
  app_.choose_files(input, {{ui::FileInfo{"x.ofd", 3, ""}, std::nullopt}});
  EXPECT_EQ(doc().page_count, 0u);
  EXPECT_EQ(app_.dom().text(first("welcome-error")), "加载失败: Failed to read the chosen file");
  // Bytes that are no package leave the welcome screen, which says why.
  ::testing::internal::CaptureStderr();
  app_.choose_files(input, {{ui::FileInfo{"bad.ofd", 3, ""}, std::string("bad")}});
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(count("welcome-screen"), 1u);
  EXPECT_THAT(app_.dom().text(first("welcome-error")),
              ::testing::StartsWith("加载失败: Failed to parse OFD document: "));
  EXPECT_EQ(app_.dom().attr(first("welcome-error"), "role"), "alert");

  auto bytes = ofd::testing::read_sample("ofdrw-conv-helloworld.ofd");
  std::string stamp = doc().doc_mod_stamp;
  app_.choose_files(input, {{ui::FileInfo{"helloworld.ofd", bytes.size(), ""},
                             std::string(bytes.begin(), bytes.end())}});
  EXPECT_EQ(doc().page_count, 1u);
  EXPECT_EQ(doc().doc_mod_stamp, stamp);  // a load keeps the stamp: no re-render
  EXPECT_EQ(count("welcome-screen"), 0u);
  EXPECT_EQ(count("interaction-layer"), 1u);
  ui::NodeId layer = first("svg-render-layer");
  EXPECT_EQ(app_.dom().node(layer).inner_html, doc().pages[0].content);
  EXPECT_EQ(style(first("page-wrapper"), "transform"), "scale(1)");
}

// A real document that lost one page's content part shows every page it
// lists; the broken one, first or not, says it cannot be shown.
TEST_F(PageViewerTest, APageWithoutItsPartIsThereAndSaysItCannotBeShown) {
  const auto sample = ofd::testing::read_sample("libofd-sample1-12pages.ofd");
  for (std::size_t broken : {std::size_t{1}, std::size_t{0}}) {
    SCOPED_TRACE(broken);
    const auto bytes = ofd::testing::without_entry(sample, fmt::format("Doc_0/Pages/Page_{}/Content.xml", broken));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(load_document(state_, std::nullopt, bytes).has_value());
    app_.loop().run_until_idle();
    ASSERT_TRUE(go_to_page(state_, broken).has_value());
    // The failure is stored from a worker; the view draws the note on a
    // later turn of the loop, so wait for the note itself.
    for (int i = 0; i < 24000 && count("page-unavailable") == 0; ++i) {
      app_.loop().wait_for_post(std::chrono::milliseconds(5));
      app_.loop().run_until_idle();
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(err, HasSubstr(fmt::format("Page_{}/Content.xml", broken)));
    EXPECT_EQ(doc().page_count, 12u);
    ASSERT_EQ(doc().pages.size(), 12u);
    EXPECT_EQ(doc().pages[broken].failed_stamp, doc().doc_mod_stamp);
    EXPECT_EQ(app_.dom().text(first("page-unavailable")), "此页无法显示");
    // The pages beside it draw.
    ASSERT_TRUE(go_to_page(state_, broken + 1).has_value());
    app_.loop().run_until_idle();
    for (int i = 0; i < 24000 && (!doc().pages[broken + 1].content || count("page-unavailable") != 0); ++i) {
      app_.loop().wait_for_post(std::chrono::milliseconds(5));
      app_.loop().run_until_idle();
    }
    EXPECT_TRUE(doc().pages[broken + 1].content.has_value());
    EXPECT_EQ(count("page-unavailable"), 0u);
  }
}

// A page the renderer had to cut (content placed again past its bound)
// shows its picture with a note over it, in both languages.
TEST_F(PageViewerTest, APageDrawnInPartSaysSo) {
  ofd::testing::PackageFixture fx;
  const std::string padding(std::size_t{5} << 20, ' ');
  ofd::testing::replace_first(
      fx.parts["Doc_0/PublicRes.xml"], "</ofd:Fonts>",
      "</ofd:Fonts><ofd:CompositeGraphicUnits><ofd:CompositeGraphicUnit ID=\"9\" Width=\"10\" Height=\"10\">"
      "<ofd:Content><ofd:PathObject ID=\"u\" Boundary=\"0 0 10 10\"><ofd:AbbreviatedData>M 0 0" + padding +
          "L 10 10</ofd:AbbreviatedData></ofd:PathObject></ofd:Content></ofd:CompositeGraphicUnit>"
          "</ofd:CompositeGraphicUnits>");
  std::string placements;
  for (int i = 0; i < 8; ++i) placements += "<ofd:CompositeObject ID=\"c\" Boundary=\"0 0 5 5\" ResourceID=\"9\"/>";
  fx.parts["Doc_0/Pages/Page_0/Content.xml"] = ofd::testing::ofd_part(
      "Page", "<ofd:Area><ofd:PhysicalBox>0 0 210 297</ofd:PhysicalBox></ofd:Area><ofd:Content><ofd:Layer ID=\"L\">" +
                  placements + "</ofd:Layer></ofd:Content>");
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(load_document(state_, std::nullopt, fx.build()).has_value());
  app_.loop().run_until_idle();
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("the rest is not drawn"));
  ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(doc().pages[0].cut);
  EXPECT_THAT(app_.dom().node(first("svg-render-layer")).inner_html.value_or(""), HasSubstr("<svg"));
  EXPECT_EQ(app_.dom().text(first("page-cut-note")), "此页内容过多，部分未能显示");
  state_.ui_state.update([](UiState& u) { u.language = "en"; });
  app_.loop().run_until_idle();
  EXPECT_EQ(app_.dom().text(first("page-cut-note")), "Part of this page is not shown: it repeats too much content");

  // The next page, drawn whole, has no note.
  ASSERT_TRUE(go_to_page(state_, 1).has_value());
  app_.loop().run_until_idle();
  for (int i = 0; i < 24000 && !doc().pages[1].content; ++i) {
    app_.loop().wait_for_post(std::chrono::milliseconds(5));
    app_.loop().run_until_idle();
  }
  ASSERT_TRUE(doc().pages[1].content.has_value());
  EXPECT_FALSE(doc().pages[1].cut);
  EXPECT_EQ(count("page-cut-note"), 0u);
}

TEST_F(PageViewerTest, AnA4PageAtZoom80) {
  state_.doc_state.update([](DocState& d) {
    d.page_count = 1;
    d.pages.push_back(RenderedPage{.id = "page1", .text = "", .content = "<svg></svg>", .index = 0, .width = 210, .height = 297});
  });
  app_.loop().run_until_idle();
  ui::NodeId wrapper = first("page-wrapper");
  EXPECT_EQ(style(wrapper, "width"), "793.7007874015749px");
  EXPECT_EQ(style(wrapper, "height"), "1122.5196850393702px");
  EXPECT_EQ(style(wrapper, "transform"), "scale(0.8)");
  ui::NodeId grid = first("grid-container");
  EXPECT_EQ(style(grid, "min-width"), "634.96062992126px");
  EXPECT_EQ(style(grid, "min-height"), "898.0157480314962px");

  // A current page past the rendered list: 800 x 600 and no SVG.
  state_.doc_state.update([](DocState& d) { d.current_page = 3; });
  app_.loop().run_until_idle();
  EXPECT_EQ(style(first("page-wrapper"), "width"), "800px");
  EXPECT_EQ(app_.dom().node(first("svg-render-layer")).inner_html.value_or(""), "");
  EXPECT_EQ(app_.dom().node(first("interaction-layer")).parent, first("page-wrapper"));
}

TEST_F(PageViewerTest, ANewStampReplacesTheSvgElementWithTheReRenderedPage) {
  load("ofdrw-conv-helloworld.ofd");
  ui::NodeId before = first("svg-render-layer");
  std::string old_svg = *doc().pages[0].content;
  // A page edited behind the page list's back: only a re-render shows it.
  state_.doc_state.update([](DocState& d) { d.pages[0].content = "<svg>stale</svg>"; });
  app_.loop().run_until_idle();
  EXPECT_EQ(app_.dom().node(first("svg-render-layer")).inner_html, "<svg>stale</svg>");

  ::testing::internal::CaptureStdout();
  state_.doc_state.update([](DocState& d) { d.doc_mod_stamp = "0a0a0a0a-0000-4000-8000-000000000000"; });
  app_.loop().run_until_idle();
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_THAT(out, HasSubstr("rerender_page 0a0a0a0a-0000-4000-8000-000000000000 - "));
  EXPECT_THAT(out, HasSubstr("render page: 0"));
  ui::NodeId after = first("svg-render-layer");
  EXPECT_NE(after, before);
  EXPECT_FALSE(app_.dom().in_document(before));
  EXPECT_EQ(app_.dom().node(after).inner_html, old_svg);
}

// A page whose part is damaged says so in the view, and is asked for once
// per state of the document, however often the state is written.
TEST_F(PageViewerTest, APageThatCannotBeDrawnSaysSoAndIsAskedForOncePerChange) {
  ofd::testing::PackageFixture fx;
  fx.parts["Doc_0/Pages/Page_1/Content.xml"] = "<ofd:Page xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:Area>";
  const auto failures = [](const std::string& err) {
    std::size_t n = 0;
    for (std::size_t at = err.find("page 1"); at != std::string::npos; at = err.find("page 1", at + 1)) ++n;
    return n;
  };
  // Until the failure is stored, pictures (and failures) may still arrive
  // from the worker threads.
  const auto until_failed = [this] {
    for (int i = 0; i < 24000 && doc().pages[1].failed_stamp != doc().doc_mod_stamp; ++i) {
      app_.loop().wait_for_post(std::chrono::milliseconds(5));
      app_.loop().run_until_idle();
    }
    ASSERT_EQ(doc().pages[1].failed_stamp, doc().doc_mod_stamp);
  };
  const auto write_often = [this] {
    for (int i = 0; i < 3; ++i) {
      state_.ui_state.update([](UiState& u) { u.zoom += 1; });
      state_.doc_state.update([](DocState&) {});
      app_.loop().run_until_idle();
    }
  };
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(load_document(state_, std::nullopt, fx.build()).has_value());
  app_.loop().run_until_idle();
  ASSERT_TRUE(go_to_page(state_, 1).has_value());
  until_failed();
  write_often();
  EXPECT_EQ(app_.dom().text(first("page-unavailable")), "此页无法显示");
  EXPECT_EQ(app_.dom().node(first("svg-render-layer")).inner_html.value_or(""), "");

  // After a change it is asked for once more, and still says so, in
  // English too.
  state_.doc_state.update([](DocState& d) { d.doc_mod_stamp = "0b0b0b0b-0000-4000-8000-000000000000"; });
  app_.loop().run_until_idle();
  until_failed();
  write_often();
  // Once per state as the current page; once more at most when a worker was
  // drawing it as a neighbour as it became current. Asked at every write, it
  // would be at least eight.
  const std::size_t tries = failures(::testing::internal::GetCapturedStderr());
  EXPECT_GE(tries, 2u);
  EXPECT_LE(tries, 3u);
  state_.ui_state.update([](UiState& u) { u.language = "en"; });
  app_.loop().run_until_idle();
  EXPECT_EQ(app_.dom().text(first("page-unavailable")), "This page cannot be shown");
  ::testing::internal::GetCapturedStdout();
}

// A newly opened document is scrolled to its top; moving between pages of
// the same document leaves the view where the user put it.
TEST_F(PageViewerTest, ANewDocumentIsScrolledToTheTopOfItsFirstPage) {
  EXPECT_EQ(count("page-top-mark"), 0u);
  load("libofd-sample1-12pages.ofd");
  ui::NodeId mark = first("page-top-mark");
  EXPECT_EQ(app_.dom().node(mark).parent, first("scroll-area"));
  EXPECT_EQ(style(mark, "position"), "absolute");
  EXPECT_EQ(style(mark, "top"), "0");
  EXPECT_EQ(style(mark, "left"), "0");
  EXPECT_EQ(app_.dom().revealed(), (std::vector<ui::NodeId>{mark}));

  state_.doc_state.update([](DocState& d) { d.current_page = 1; });
  app_.loop().run_until_idle();
  state_.ui_state.update([](UiState& u) { u.zoom = 50; });
  app_.loop().run_until_idle();
  EXPECT_EQ(app_.dom().revealed().size(), 1u);

  load("ofdrw-conv-helloworld.ofd");
  ui::NodeId second = first("page-top-mark");
  EXPECT_NE(second, mark);
  EXPECT_EQ(app_.dom().revealed(), (std::vector<ui::NodeId>{mark, second}));
}

TEST_F(PageViewerTest, ARenderForAPageNoLongerListedIsDropped) {
  load("ofdrw-conv-helloworld.ofd");
  state_.doc_state.update([](DocState& d) { d.pages.clear(); });
  ::testing::internal::CaptureStdout();
  rerender_current_page(state_, 0);
  ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(doc().pages.empty());
}

}  // namespace
}  // namespace app
