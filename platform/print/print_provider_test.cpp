/*
 * Follows print requests from the provider to the file on disk, with a recording runner standing
 * in for the desktop. The fixture points XDG_RUNTIME_DIR at a temporary folder, and print_folder
 * reads that variable on each call, so the files land where the tests can count them. A test finds
 * its document by decoding the URI the runner recorded, then checks the HTML inside. Failure tests
 * also check which side effects are absent: no start, no file, or neither.
 */
#include "platform/print/print_provider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <glib.h>

#include "platform/print/print_file.h"
#include "platform/print/windows_print_command.h"
#include "platform/testing/recording_command_runner.h"
#include "platform/testing/scoped_env.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using platform::testing::read_all;
using platform::testing::RecordingCommandRunner;
using platform::testing::ScopedEnv;
using platform::testing::TempDir;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Every test prints into a runtime folder of its own.
class PrintProviderTest : public ::testing::Test {
 protected:
  // The order of these members matters: `env_` needs the path of `runtime_`, and `provider_` keeps
  // a reference to `runner_`. Members are destroyed in reverse, so the provider goes before its
  // runner and the folder goes last.
  TempDir runtime_;
  ScopedEnv env_{"XDG_RUNTIME_DIR", runtime_.path().string()};
  RecordingCommandRunner runner_;
  std::unique_ptr<PrintProvider> provider_ = DesktopPrintProvider::create(runner_);

  fs::path folder() const { return runtime_.path() / "tarvo-editor-print"; }
  std::size_t files() const {
    // A test that fails before the folder is made counts as zero files; directory_iterator would
    // throw on a missing folder.
    if (!fs::exists(folder())) return 0;
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()));
  }
  // The file the opener was given, from its file URI.
  fs::path opened(std::size_t i) const {
    // `at` throws when there was no such start, which fails the test instead of reading past the
    // end.
    const auto& argv = runner_.starts.at(i);
    EXPECT_EQ(argv.size(), 2u);
    EXPECT_EQ(argv[0], "xdg-open");
    gchar* name = g_filename_from_uri(argv[1].c_str(), nullptr, nullptr);
    EXPECT_NE(name, nullptr) << argv[1];
    // GLib returns null for a URI it cannot convert. The check above records that without
    // stopping, so null must not reach the path constructor; g_free accepts it.
    fs::path p = name ? fs::path(name) : fs::path();
    g_free(name);
    return p;
  }
};

TEST_F(PrintProviderTest, PrintingPagesWritesOneDocumentAndOpensIt) {
  PrintSettings s;
  s.page_range = PageRange::all();
  const std::vector<std::string> pages{"<svg>one</svg>", "<svg>two</svg>"};
  ASSERT_TRUE(provider_->print_pages(pages, s, "OFD Document", 0).has_value());
  ASSERT_EQ(runner_.starts.size(), 1u);
  const fs::path file = opened(0);
  EXPECT_EQ(file.parent_path(), folder());
  EXPECT_EQ(file.extension(), ".html");
  const std::string html = read_all(file);  // still there for the browser
  EXPECT_THAT(html, HasSubstr("<title>OFD Document</title>"));
  EXPECT_THAT(html, HasSubstr("第 1 页 / 共 2 页</div>\n                        <svg>one</svg>"));
  EXPECT_THAT(html, HasSubstr("第 2 页 / 共 2 页</div>\n                        <svg>two</svg>"));
  // The first and the last match at the same position rule out a second script tag.
  EXPECT_EQ(html.find("<script"), html.rfind("<script"));  // the print call's alone

  // The same request again must give a second file and leave the first, which a browser may still
  // have to read.
  ASSERT_TRUE(provider_->print_pages(pages, s, "OFD Document", 0).has_value());
  ASSERT_EQ(runner_.starts.size(), 2u);
  EXPECT_NE(opened(1), file);
  EXPECT_EQ(files(), 2u);
}

TEST_F(PrintProviderTest, TheCurrentRangePrintsTheCurrentPage) {
  const std::vector<std::string> pages{"<svg>1</svg>", "<svg>2</svg>", "<svg>3</svg>"};
  // Default settings select the current page. The index 2 counts from 0, so the label reads page
  // 3, and the total beside it stays 3 although only one page is printed.
  ASSERT_TRUE(provider_->print_pages(pages, PrintSettings{}, "t", 2).has_value());
  const std::string html = read_all(opened(0));
  EXPECT_THAT(html, HasSubstr("第 3 页 / 共 3 页</div>\n                        <svg>3</svg>"));
  EXPECT_THAT(html, Not(HasSubstr("<svg>1</svg>")));
  EXPECT_THAT(html, Not(HasSubstr("<svg>2</svg>")));
}

TEST_F(PrintProviderTest, NoPageToPrintWritesNothingAndSaysSo) {
  const std::vector<std::string> none;
  const std::vector<std::string> ten(10, "<svg/>");
  PrintSettings all;
  all.page_range = PageRange::all();
  PrintSettings backwards;
  // The range runs backwards, from 5 to 3, and selects nothing even though ten pages exist.
  backwards.page_range = PageRange::range(5, 3);
  // Four ways to an empty selection: no pages with the full range, no pages with the current one,
  // the backwards range, and a preview of no pages. All must give the same error.
  for (auto status : {provider_->print_pages(none, all, "t", 0), provider_->print_pages(none, PrintSettings{}, "t", 0),
                      provider_->print_pages(ten, backwards, "t", 0), provider_->preview(none, all, 0)}) {
    ASSERT_FALSE(status.has_value());
    EXPECT_EQ(status.error().display(), "Other:没有可打印的页面");
  }
  // Checked after all four calls, so not one of them reached the runner or left a file.
  EXPECT_TRUE(runner_.starts.empty());
  EXPECT_EQ(files(), 0u);
}

TEST_F(PrintProviderTest, AnOpenerThatCannotStartIsAFailureAndLeavesNoFile) {
  RecordingCommandRunner broken([](const std::vector<std::string>&) -> ofd::Result<CommandOutput> {
    return std::unexpected(ofd::OfdError::io(ofd::LibraryError{"spawn", 0, "no xdg-open"}));
  });
  // This provider has its own runner but shares the fixture's environment, so `files()` below
  // counts the folder it wrote to.
  auto provider = DesktopPrintProvider::create(broken);
  PrintSettings s;
  s.page_range = PageRange::all();
  const std::vector<std::string> pages{"<svg/>"};
  auto status = provider->print_pages(pages, s, "t", 0);
  ASSERT_FALSE(status.has_value());
  EXPECT_EQ(status.error().display(), "Other:打开打印文件失败: no xdg-open");
  // The attempt is recorded although it failed, which shows that a document had been written by
  // then. The count of 0 files that follows therefore means it was removed again.
  EXPECT_EQ(broken.starts.size(), 1u);
  EXPECT_EQ(files(), 0u);
}

TEST_F(PrintProviderTest, AFolderThatCannotBeMadeFailsBeforeAnythingStarts) {
  TempDir other;
  fs::path blocker = other.path() / "file";
  std::ofstream(blocker) << "x";
  // The value is an absolute path, so print_folder accepts it without looking at what it names;
  // the failure comes when make_private_dir tries to create a folder below a regular file.
  ScopedEnv env("XDG_RUNTIME_DIR", blocker.string());  // the folder would be inside a file
  auto status = open_html_in_browser("<p/>", runner_);
  ASSERT_FALSE(status.has_value());
  EXPECT_THAT(status.error().display(), StartsWith("Other:创建临时文件失败: "));
  EXPECT_TRUE(runner_.starts.empty());
}

TEST_F(PrintProviderTest, HtmlAndPreviewAndTheRefusedOperation) {
  ASSERT_TRUE(provider_->print_html("<p>ready</p>", PrintSettings{}, "Doc").has_value());
  const std::string printed = read_all(opened(0));
  // Ready HTML goes straight into the container, without the page blocks and page numbers that
  // print_pages adds.
  EXPECT_THAT(printed, HasSubstr("<div class=\"print-container\"><p>ready</p></div>"));
  EXPECT_THAT(printed, HasSubstr("<title>Doc</title>"));

  PrintSettings s;
  s.page_range = PageRange::all();
  const std::vector<std::string> pages{"<svg>p</svg>"};
  ASSERT_TRUE(provider_->preview(pages, s, 0).has_value());
  // Index 1, because the print above was the first start this runner recorded.
  const std::string preview = read_all(opened(1));
  EXPECT_THAT(preview, HasSubstr("<title>打印预览</title>"));
  EXPECT_THAT(preview, HasSubstr("<div class=\"preview-content\"><div class=\"page\">"));
  // The preview carries no `@page` rule, the CSS that sets paper size and margins for printing.
  EXPECT_THAT(preview, Not(HasSubstr("@page")));

  auto refused = provider_->unsupported_operation();
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().kind(), ofd::OfdError::Kind::kNotSupported);
  EXPECT_EQ(refused.error().display(), "Not supported on this platform");
}

// `start` takes a quoted first argument as the window title. A path with a space gets quoted, so
// without the empty title before it the path itself would be taken for the title and not opened.
TEST(WindowsPrintCommandTest, StartGetsAnEmptyTitleBeforeThePath) {
  EXPECT_EQ(windows_print_command("C:\\Users\\Li Wei\\AppData\\Local\\Temp\\.tmpAb3xYz.html"),
            (std::vector<std::string>{"cmd", "/c", "start", "",
                                      "C:\\Users\\Li Wei\\AppData\\Local\\Temp\\.tmpAb3xYz.html"}));
}

}  // namespace
}  // namespace platform
