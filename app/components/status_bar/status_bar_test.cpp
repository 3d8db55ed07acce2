#include "app/components/status_bar/status_bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/actions/notice_actions.h"
#include "app/actions/view_actions.h"
#include "app/components/testing/app_state_host.h"
#include "app/state/app_state.h"
#include "ofd/base/error.h"
#include "ui/hooks.h"
#include "ui/testing/test_app.h"

namespace app {
namespace {

using testing::class_of;
using testing::host_with;
using testing::only;
using ui::testing::TestApp;

// A std::function cannot be compared with another, so a defaulted operator== would not work here.
// The constant true means the props never count as changed: the registrar given at mount stays,
// and tests vary its behaviour through the fixture's `fail`.
struct BarProps {
  AssociationRegistrar registrar;
  bool operator==(const BarProps&) const { return true; }
};

// Provides the registrar from a component above StatusBar, where the bar's context lookup finds
// it.
ui::Node BarWithRegistrar(const BarProps& p) {
  ui::provide_context<AssociationRegistrar>(p.registrar);
  return ui::component(StatusBar);
}

// The registrar's lambda holds `this`, so a fixture must stay where it was built. `t` is declared
// last and therefore destroyed first, while the state and the counters its components use still
// exist.
struct BarFixture {
  BarFixture() {
    AssociationRegistrar registrar{[this]() -> ofd::Status {
      // Counted before `fail` is looked at, so failed runs count too.
      ++registrations;
      if (fail) return std::unexpected(ofd::OfdError::other("xdg-mime said no"));
      return ofd::ok();
    }};
    t.mount(host_with(state, ui::component(BarWithRegistrar, BarProps{registrar})));
  }
  std::vector<std::string> button_texts() {
    std::vector<std::string> out;
    for (ui::NodeId b : t.dom().find_tag("button")) out.push_back(t.dom().text(b));
    return out;
  }
  // Index 0 is the previous button and 1 the next, by their order in the bar; at() throws if one
  // is missing.
  ui::NodeId nav(int i) { return t.dom().find_class("nav-button").at(i); }
  // The presence of the attribute decides, whatever its value.
  bool disabled(ui::NodeId id) { return t.dom().attr(id, "disabled").has_value(); }
  std::string indicator() { return t.dom().text(only(t, "page-indicator")); }
  std::string zoom() { return t.dom().text(only(t, "zoom-display")); }

  AppState state = AppState::create_standalone();
  int registrations = 0;
  bool fail = false;
  TestApp t;
};

// Sets the pages and their count together so that they agree. `current` is 0-based and should be
// below `count`; the caller flushes afterwards.
void show_pages(const AppState& state, int count, int current) {
  state.doc_state.update([&](DocState& d) {
    d.pages.assign(count, RenderedPage{});
    d.page_count = count;
    d.current_page = current;
  });
}

TEST(StatusBar, TreeWithoutDocumentInBothLanguages) {
  BarFixture f;
  ui::NodeId root = only(f.t, "status-bar-wrapper");
  std::vector<std::string> classes;
  // The whole child list is compared, so a notice or any other extra element would fail this as
  // well as a changed order.
  for (ui::NodeId c : f.t.dom().node(root).children) classes.push_back(class_of(f.t, c));
  EXPECT_EQ(classes, (std::vector<std::string>{"nav-button", "page-indicator", "nav-button",
                                               "link-container", "zoom-button", "zoom-display",
                                               "zoom-button", "zoom-reset-button",
                                               "ofd-link-button"}));
  EXPECT_EQ(f.indicator(), "0 / 0");
  EXPECT_TRUE(f.disabled(f.nav(0)));
  EXPECT_TRUE(f.disabled(f.nav(1)));
  EXPECT_EQ(f.zoom(), "80%");
  EXPECT_EQ(f.button_texts(), (std::vector<std::string>{"上一页", "下一页", "\u2212", "+",
                                                       "重置缩放", "默认OFD"}));
  ui::NodeId link = f.t.dom().find_tag("a").at(0);
  EXPECT_EQ(f.t.dom().attr(link, "href"), "https://tarvo-editor.example/");
  EXPECT_EQ(f.t.dom().attr(link, "target"), "_blank");
  EXPECT_EQ(f.t.dom().text(link), "www.tarvo-editor.example");

  // The labels are expected to change with the language, the indicator and the zoom to stay.
  toggle_language(f.state);
  f.t.runtime().flush();
  EXPECT_EQ(f.button_texts(), (std::vector<std::string>{"Previous Page", "Next Page", "\u2212", "+",
                                                       "Reset Zoom", "Default for OFD"}));
  EXPECT_EQ(f.indicator(), "0 / 0");
  EXPECT_EQ(f.zoom(), "80%");
  EXPECT_TRUE(f.t.failures().empty());
}

TEST(StatusBar, StepsThroughPages) {
  BarFixture f;
  // A single page is both first and last, so both buttons are off.
  show_pages(f.state, 1, 0);
  f.t.runtime().flush();
  EXPECT_EQ(f.indicator(), "1 / 1");
  EXPECT_TRUE(f.disabled(f.nav(0)) && f.disabled(f.nav(1)));

  show_pages(f.state, 5, 4);
  f.t.runtime().flush();
  EXPECT_EQ(f.indicator(), "5 / 5");
  EXPECT_FALSE(f.disabled(f.nav(0)));
  EXPECT_TRUE(f.disabled(f.nav(1)));
  // On the last of 5 pages, 4 + 1 < 5 fails, so the click must leave the indicator alone.
  f.t.click(f.nav(1));
  EXPECT_EQ(f.indicator(), "5 / 5");
  f.t.click(f.nav(0));
  EXPECT_EQ(f.indicator(), "4 / 5");
  EXPECT_FALSE(f.disabled(f.nav(1)));
  f.t.click(f.nav(1));
  EXPECT_EQ(f.indicator(), "5 / 5");
}

// A notice shows first, in the current language, until it is taken down;
// with no page shown, a failed load is left to the welcome screen, but any
// other notice (an action that needs a document, say) shows here.
TEST(StatusBar, ANoticeShowsFirstUntilTakenDown) {
  BarFixture f;
  report_load_failure(f.state, "Failed to parse OFD document: bad zip");
  f.t.runtime().flush();
  EXPECT_TRUE(f.t.dom().find_class("status-notice").empty());
  // The state holds one notice, and this one takes the place of the failed load.
  report_no_document(f.state);
  f.t.runtime().flush();
  EXPECT_EQ(f.t.dom().text(only(f.t, "status-notice")), "\u26A0 没有打开的文档");
  toggle_language(f.state);
  f.t.runtime().flush();
  EXPECT_EQ(f.t.dom().text(only(f.t, "status-notice")), "\u26A0 No document is open");
  // Back to the first language, which the next texts are written in.
  toggle_language(f.state);

  // The key gives the translated label; the detail after the colon stays the same in both
  // languages.
  show_notice(f.state, "save_failed", "I/O error: disk full");
  show_pages(f.state, 2, 0);
  f.t.runtime().flush();
  ui::NodeId notice = only(f.t, "status-notice");
  EXPECT_EQ(f.t.dom().node(only(f.t, "status-bar-wrapper")).children.front(), notice);
  EXPECT_EQ(f.t.dom().text(notice), "\u26A0 保存失败: I/O error: disk full");
  // The title carries the text without the warning sign.
  EXPECT_EQ(f.t.dom().attr(notice, "title"), "保存失败: I/O error: disk full");
  EXPECT_EQ(f.t.dom().attr(notice, "role"), "alert");
  toggle_language(f.state);
  f.t.runtime().flush();
  EXPECT_EQ(f.t.dom().text(only(f.t, "status-notice")), "\u26A0 Save failed: I/O error: disk full");

  clear_notice(f.state);  // as the next successful action does
  f.t.runtime().flush();
  EXPECT_TRUE(f.t.dom().find_class("status-notice").empty());
  EXPECT_TRUE(f.t.failures().empty());
}

TEST(StatusBar, ZoomButtonsStayInRange) {
  BarFixture f;
  // The ids are looked up once and clicked through many renders, which works only while the bar
  // keeps these nodes.
  auto zoom_buttons = f.t.dom().find_class("zoom-button");
  f.t.click(zoom_buttons[1]);
  EXPECT_EQ(f.zoom(), "105%");
  // The first click went from 80 to 105. At that step twenty more would reach 605, so 400 shows
  // the upper bound; twenty steps down from there would pass below 0, so 25 shows the lower one.
  for (int i = 0; i < 20; ++i) f.t.click(zoom_buttons[1]);
  EXPECT_EQ(f.zoom(), "400%");
  for (int i = 0; i < 20; ++i) f.t.click(zoom_buttons[0]);
  EXPECT_EQ(f.zoom(), "25%");
  f.t.click(only(f.t, "zoom-reset-button"));
  EXPECT_EQ(f.zoom(), "100%");

  struct Case {
    double zoom;
    const char* text;
  };
  const Case cases[] = {{80, "80%"}, {99.9, "99%"}, {-5, "0%"}, {std::nan(""), "0%"},
                        {1e12, "4294967295%"}};
  // Called directly, since the buttons cannot bring the zoom to values such as NaN or 1e12.
  for (const Case& c : cases) EXPECT_EQ(zoom_text(c.zoom), c.text) << c.zoom;
}

TEST(StatusBar, AssociationButtonReportsEachRun) {
  BarFixture f;
  ui::NodeId button = only(f.t, "ofd-link-button");
  ::testing::internal::CaptureStdout();
  // The output is read right after the clicks, so the spawned task must have finished by the time
  // click() returns.
  f.t.click(button);
  f.t.click(button);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "OFD association registered successfully\nOFD association registered successfully\n");
  // Takes effect without a new mount, because the registrar reads `fail` at each run.
  f.fail = true;
  ::testing::internal::CaptureStderr();
  f.t.click(button);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Failed to register OFD association: Other:xdg-mime said no\n");
  // Two successful runs and one failed one.
  EXPECT_EQ(f.registrations, 3);
}

}  // namespace
}  // namespace app
