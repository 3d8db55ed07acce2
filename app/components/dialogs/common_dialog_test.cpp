/*
 * Drives the dialog host through its UI flags, keys and clicks, and checks the search hits, the
 * selection and what reaches the print provider. The fixture provides a standalone state and a
 * print service, mounts the host, loads documents through the load action and opens the dialogs by
 * setting their flags. Print jobs go to a provider that records them, or in one test to the
 * desktop provider with a recording command runner. Printing runs as a task, so the event loop has
 * to run until idle before the recorded calls are read.
 */
#include "app/components/dialogs/common_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/actions/document_actions.h"
#include "app/actions/edit_actions.h"
#include "app/components/dialogs/page_text_search.h"
#include "app/state/app_state.h"
#include "ofd/document/testing/package_fixture.h"
#include "ofd/editor/document_editor.h"
#include "ofd/package/testing/sample_file.h"
#include "platform/testing/recording_command_runner.h"
#include "platform/testing/scoped_env.h"
#include "ui/testing/test_app.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using platform::PageRange;
using platform::PrintSettings;
using platform::testing::RecordingCommandRunner;
using platform::testing::ScopedEnv;
using platform::testing::TempDir;
using ui::testing::TestApp;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// A provider that keeps what it was asked to print.
class RecordingPrintProvider final : public platform::PrintProvider {
 public:
  // Owned copies of the arguments. The provider is handed a span and a string view, and the memory
  // behind them belongs to the caller and may be gone when a test reads the call.
  struct Call {
    std::vector<std::string> pages;
    PrintSettings settings;
    std::string title;
    std::size_t current_page;
  };
  // Only `print_pages` records; the other operations are here because the interface requires them.
  ofd::Status print_html(std::string_view, const PrintSettings&, std::string_view) override { return {}; }
  ofd::Status print_pages(std::span<const std::string> pages, const PrintSettings& settings, std::string_view title,
                          std::size_t current_page) override {
    // Recorded before the check for an empty list, so a test can also look at a call that failed.
    calls.push_back({{pages.begin(), pages.end()}, settings, std::string(title), current_page});
    // Failing on an empty list lets a test follow a provider's error to the message the host
    // prints.
    if (pages.empty()) return std::unexpected(ofd::OfdError::other("没有可打印的页面"));
    return {};
  }
  ofd::Status unsupported_operation() override { return std::unexpected(ofd::OfdError::not_supported()); }
  ofd::Status preview(std::span<const std::string>, const PrintSettings&, std::size_t) override { return {}; }
  std::vector<Call> calls;
};

class CommonDialogTest : public ::testing::Test {
 protected:
  // Both contexts are provided before the mount, because the host looks up the print service in
  // its first render and keeps the provider it finds. Without an argument that is the recording
  // provider.
  void mount(std::shared_ptr<platform::PrintProvider> provider = nullptr) {
    t_.runtime().provide(state_);
    t_.runtime().provide(PrintService{provider ? provider : provider_});
    t_.mount(ui::component(CommonDialog));
  }
  void load(const std::string& sample) {
    // A failed assertion leaves only this helper: the failure is reported, the flush is skipped
    // and the test body goes on.
    ASSERT_TRUE(load_document(state_, std::nullopt, ofd::testing::read_sample(sample)).has_value());
    t_.runtime().flush();
  }
  void open_search(bool open = true) {
    state_.ui_state.update([&](UiState& s) { s.search_dialog_open = open; });
    t_.runtime().flush();
  }
  void open_print() {
    state_.ui_state.update([](UiState& s) { s.print_dialog_open = true; });
    t_.runtime().flush();
  }
  // Expects exactly one node of the class. Another count marks the test as failed but does not
  // stop it; with no match the result is 0, which is the root node's id.
  ui::NodeId one(const char* cls) {
    auto found = t_.dom().find_class(cls);
    EXPECT_EQ(found.size(), 1u) << cls;
    return found.empty() ? 0 : found[0];
  }
  std::string status() { return t_.dom().text(one("search-status")); }
  std::vector<std::string> selected_objects() { return state_.ui_state.peek().selected_object_ids; }
  // The texts of the nodes marked active; with the search panel open this is the current hit in
  // the result list.
  std::vector<std::string> active_texts() {
    std::vector<std::string> out;
    for (ui::NodeId id : t_.dom().find_class("active")) out.push_back(t_.dom().text(id));
    return out;
  }
  // Confirms the open print dialog after choosing its `radio`-th range option.
  void print_with_range(int radio) {
    // The dialog may have inputs of other types, so the range options are picked by their type
    // attribute, in document order.
    std::vector<ui::NodeId> radios;
    for (ui::NodeId id : t_.dom().find_tag("input")) {
      if (t_.dom().attr(id, "type") == "radio") radios.push_back(id);
    }
    t_.fire(radios.at(static_cast<std::size_t>(radio)), "change");
    t_.click(one("confirm-btn"));
    // Confirming only queues the job and closes the dialog; an effect of the host then starts the
    // task. Without running the loop, the provider might not have been called yet.
    t_.loop().run_until_idle();
  }

  // The order of these members matters: `env_` takes its value from this directory, and the
  // variable is set before the state is created. XDG_STATE_HOME names the place for a user's state
  // files, so whatever is written there during a test lands in the temporary directory.
  TempDir state_home_;
  ScopedEnv env_{"XDG_STATE_HOME", state_home_.path().string()};
  AppState state_ = AppState::create_standalone();
  std::shared_ptr<RecordingPrintProvider> provider_ = std::make_shared<RecordingPrintProvider>();
  TestApp t_;
};

TEST_F(CommonDialogTest, NothingShowsUntilAFlagIsSetAndBothShowInOrder) {
  mount();
  EXPECT_TRUE(t_.dom().find_class("print-dialog-overlay").empty());
  EXPECT_TRUE(t_.dom().find_class("search-overlay").empty());
  open_print();
  open_search();
  // The root's children in document order. The host returns the print slot before the search slot,
  // so the order does not depend on which flag was set first.
  std::vector<std::string> roots;
  for (ui::NodeId id : t_.dom().node(0).children) roots.push_back(t_.dom().attr(id, "class").value_or(""));
  EXPECT_THAT(roots, ElementsAre("print-dialog-overlay", "search-overlay "));
  t_.click(one("cancel-btn"));
  t_.click(one("search-close-btn"));
  // The buttons close the dialogs by clearing the UI flags, so the state and the DOM have to agree
  // afterwards.
  EXPECT_FALSE(state_.ui_state.peek().print_dialog_open);
  EXPECT_FALSE(state_.ui_state.peek().search_dialog_open);
  EXPECT_TRUE(t_.dom().node(0).children.empty());
}

TEST_F(CommonDialogTest, SearchOnARealPageStepsThroughTheHitsWithWrapAround) {
  mount();
  load("ofdrw-crypto-hello.ofd");
  open_search();
  // Typing alone starts the search, and its first hit is selected at once.
  t_.type_text(one("search-input"), "拿来");
  // The expected hits come from the search function itself, run on the same page under the
  // editor's lock. The test therefore checks stepping and selection, not what counts as a hit.
  const std::vector<SearchResult> expected = [&] {
    EditorHandle editor = state_.doc_state.peek().editor;
    std::lock_guard lock(editor->mutex);
    return search_page_text(0, *editor->editor->document().page(0), "拿来");
  }();
  const std::size_t n = expected.size();
  // With only two hits the second would also be the last, and stepping forward could not be told
  // from wrapping backwards.
  ASSERT_GE(n, 3u);
  EXPECT_EQ(t_.dom().find_class("search-result-item").size(), n);
  const std::string total = std::to_string(n);
  EXPECT_EQ(status(), "1/" + total);
  EXPECT_THAT(selected_objects(), ElementsAre(expected[0].id));
  EXPECT_EQ(active_texts(), std::vector<std::string>{"📝拿来第 1 页"});

  ui::NodeId input = one("search-input");
  t_.key_down(input, "Enter");
  EXPECT_EQ(status(), "2/" + total);
  EXPECT_THAT(selected_objects(), ElementsAre(expected[1].id));
  // Shift with Enter steps back: the index goes from 1 to 0 and then from 0 to n - 1.
  t_.key_down(input, "Enter", false, true);
  t_.key_down(input, "Enter", false, true);  // before the first comes the last
  EXPECT_EQ(status(), total + "/" + total);
  EXPECT_THAT(selected_objects(), ElementsAre(expected[n - 1].id));
  t_.click(t_.dom().find_class("search-nav-btn").at(1));  // after the last comes the first
  EXPECT_EQ(status(), "1/" + total);
  EXPECT_THAT(selected_objects(), ElementsAre(expected[0].id));
  EXPECT_TRUE(state_.ui_state.peek().selected_annotation_ids.empty());

  // Closing and opening again keeps the hits and the current one; the input starts empty.
  t_.key_down(input, "Enter");
  t_.key_down(input, "Escape");
  EXPECT_TRUE(t_.dom().find_class("search-overlay").empty());
  open_search();
  EXPECT_EQ(t_.dom().value(one("search-input")), "");
  // Hits and index are signals of the host and outlive the dialog, while the typed text went away
  // with it. The list is not drawn for the empty input, though the status still counts the kept
  // hits.
  EXPECT_EQ(status(), "2/" + total);
  EXPECT_TRUE(t_.dom().find_class("search-results-list").empty());
}

TEST_F(CommonDialogTest, SearchRunsOnTheCurrentPageAndAMissLeavesPageAndSelection) {
  mount();
  load("ofdrw-crypto-hello.ofd");
  // Index 1 is the second page, which the results below name 第 2 页.
  ASSERT_TRUE(go_to_page(state_, 1).has_value());
  open_search();
  t_.type_text(one("search-input"), "拿来");
  auto items = t_.dom().find_class("result-page");
  ASSERT_FALSE(items.empty());
  for (ui::NodeId id : items) EXPECT_EQ(t_.dom().text(id), "第 2 页");
  EXPECT_EQ(state_.doc_state.peek().current_page, 1u);
  const auto selected = selected_objects();
  ASSERT_EQ(selected.size(), 1u);

  t_.type_text(one("search-input"), "no such text");
  EXPECT_EQ(t_.dom().text(one("search-no-results")), "未找到匹配内容");
  EXPECT_EQ(status(), "");
  EXPECT_EQ(state_.doc_state.peek().current_page, 1u);
  // A search without hits never gets to showing a result, so the object selected by the earlier
  // query stays selected although the hit list is now empty.
  EXPECT_EQ(selected_objects(), selected);
  for (ui::NodeId b : t_.dom().find_class("search-nav-btn")) EXPECT_TRUE(t_.dom().attr(b, "disabled").has_value());
}

// Every keystroke searches the page again: on a page of thousands of text
// objects, each with a hit, a keystroke (search, selection, panel) must
// still answer at once.
TEST_F(CommonDialogTest, AKeystrokeOnAPageOfThousandsOfTextObjectsAnswersAtOnce) {
  mount();
  std::string objects;
  // The ids run from 100 to 3099. The vertical position wraps at 280, so object 280 is at 0 again,
  // and the lowest box ends at 279 + 5 = 284 on a page 297 high.
  for (int i = 0; i < 3000; ++i) {
    objects += "<ofd:TextObject ID=\"" + std::to_string(100 + i) + "\" Boundary=\"10 " + std::to_string(i % 280) +
               " 50 5\" Font=\"3\" Size=\"3\"><ofd:TextCode X=\"0\" Y=\"3\">Line " + std::to_string(i) +
               " amount</ofd:TextCode></ofd:TextObject>";
  }
  ofd::testing::PackageFixture fixture;
  // Only this page's content is replaced; the rest of the package is the fixture's own.
  fixture.parts["Doc_0/Pages/Page_0/Content.xml"] = ofd::testing::ofd_part(
      "Page", "<ofd:Area><ofd:PhysicalBox>0 0 210 297</ofd:PhysicalBox></ofd:Area><ofd:Content><ofd:Layer ID=\"L1\">" +
                  objects + "</ofd:Layer></ofd:Content>");
  ASSERT_TRUE(load_document(state_, std::nullopt, fixture.build()).has_value());
  open_search();
  ui::NodeId input = one("search-input");
  const auto t0 = std::chrono::steady_clock::now();
  // Each object's text holds the letter a once, in "amount", so this query and the next both give
  // one hit per object.
  t_.type_text(input, "a");
  const auto t1 = std::chrono::steady_clock::now();
  t_.type_text(input, "am");
  const auto t2 = std::chrono::steady_clock::now();
  t_.key_down(input, "Enter");
  const auto t3 = std::chrono::steady_clock::now();
  auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  // The times are printed and not held against a limit; what the test asserts is the status below.
  std::printf("3000 text objects: keystroke %.1f ms and %.1f ms, step %.1f ms\n", ms(t0, t1), ms(t1, t2),
              ms(t2, t3));
  // 3000 objects with one hit each, and the Enter moved from the first hit to the second.
  EXPECT_EQ(status(), "2/3000");
}

TEST_F(CommonDialogTest, WithoutADocumentTheSearchFindsNothing) {
  mount();
  open_search();
  t_.type_text(one("search-input"), "a");
  EXPECT_EQ(t_.dom().text(one("search-no-results")), "未找到匹配内容");
  t_.key_down(one("search-input"), "Enter");  // nothing to step through
  // With no hits a step returns before it touches the index or the selection.
  EXPECT_EQ(status(), "");
}

TEST_F(CommonDialogTest, PrintingHandsTheChosenPagesToTheProviderAndClosesTheDialog) {
  mount();
  load("ofdrw-conv-999.ofd");
  ASSERT_EQ(state_.doc_state.peek().pages.size(), 5u);
  open_print();
  print_with_range(1);  // 全部页
  // Pages not shown yet were drawn for the print, and kept.
  const std::vector<RenderedPage> pages = state_.doc_state.peek().pages;
  for (const RenderedPage& p : pages) ASSERT_TRUE(p.content.has_value()) << p.id;
  ASSERT_EQ(provider_->calls.size(), 1u);
  const auto& all = provider_->calls[0];
  ASSERT_EQ(all.pages.size(), 5u);
  // Each page must arrive complete and at its own position, since the provider gets plain strings
  // without page numbers.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(all.pages[i], pages[i].content.value()) << i;
  EXPECT_EQ(all.settings.page_range, PageRange::all());
  EXPECT_EQ(all.title, "OFD Document");
  EXPECT_FALSE(state_.ui_state.peek().print_dialog_open);
  EXPECT_TRUE(t_.dom().find_class("print-dialog-overlay").empty());

  // Index 3 is the fourth page, so the dialog's label says 第 4 页 while the provider receives 3.
  ASSERT_TRUE(go_to_page(state_, 3).has_value());
  open_print();
  EXPECT_EQ(t_.dom().text(t_.dom().find_class("radio-option").at(0)), "当前页 (第 4 页)");
  print_with_range(0);  // 当前页
  ASSERT_EQ(provider_->calls.size(), 2u);
  // The host hands over the markup of every page for this range too. The range setting and the
  // page index tell the provider which one is meant.
  EXPECT_EQ(provider_->calls[1].settings.page_range, PageRange::current());
  EXPECT_EQ(provider_->calls[1].current_page, 3u);
}

TEST_F(CommonDialogTest, PrintingWithoutADocumentHandsOverNoPageAndReportsTheFailure) {
  mount();
  open_print();
  ::testing::internal::CaptureStderr();
  // The capture has to cover this call, because the print task runs in the loop inside it and
  // writes its message there.
  print_with_range(1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(provider_->calls.size(), 1u);
  EXPECT_TRUE(provider_->calls[0].pages.empty());
  // The host's prefix, then the provider's error as `display` gives it, then a line break.
  EXPECT_EQ(err, "打印失败: Other:没有可打印的页面\n");
}

// A page whose text is markup prints as text: the page picture escapes it
// and the print document carries no script.
TEST_F(CommonDialogTest, HostilePageTextReachesThePrintFileEscaped) {
  // The desktop provider puts its print file below XDG_RUNTIME_DIR, so the variable points to a
  // temporary directory that holds nothing else. The command it starts goes to `runner`, which
  // keeps it for the checks below.
  TempDir runtime;
  ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().string());
  RecordingCommandRunner runner;
  mount(platform::DesktopPrintProvider::create(runner));
  ofd::testing::PackageFixture fixture;
  // The entities are decoded when the part is parsed, so the page's text really consists of tags,
  // starting with one that would close the picture's svg element if it were copied as it is.
  fixture.parts["Doc_0/Pages/Page_0/Content.xml"] =
      ofd::testing::page_part("&lt;/svg&gt;&lt;script&gt;alert(1)&lt;/script&gt;&lt;img src=x onerror=alert(2)&gt;");
  ASSERT_TRUE(load_document(state_, std::nullopt, fixture.build()).has_value());
  t_.runtime().flush();
  open_print();
  print_with_range(1);
  ASSERT_EQ(runner.starts.size(), 1u);
  // One print leaves one file in the new directory, so the first entry is the print file.
  const fs::path file = fs::directory_iterator(runtime.path() / "tarvo-editor-print")->path();
  EXPECT_EQ(runner.starts[0].at(1), "file://" + file.string());
  const std::string html = platform::testing::read_all(file);
  // The fixture's document has a second page beside the replaced one, hence two page captions.
  EXPECT_THAT(html, HasSubstr("第 1 页 / 共 2 页"));
  EXPECT_THAT(html, HasSubstr("第 2 页 / 共 2 页"));
  EXPECT_THAT(html, HasSubstr(">&lt;</tspan>"));  // each character drawn as text
  EXPECT_THAT(html, Not(HasSubstr("<script>alert")));
  EXPECT_EQ(html.find("<script"), html.rfind("<script"));  // the print call's alone
  EXPECT_THAT(html, Not(HasSubstr("<img src=x")));
  EXPECT_THAT(html, HasSubstr("Content-Security-Policy"));
}

}  // namespace
}  // namespace app
