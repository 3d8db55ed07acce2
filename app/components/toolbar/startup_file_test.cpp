/*
 * Mounts the ribbon with different argument lists and checks what the start-up file handling
 * prints and leaves in the document state. Loading ends in a later callback, so the tests point
 * descriptors 1 and 2 at files and keep polling those files while the app's loop runs. A capture
 * has to begin before the mount, because the toolbar's first render is what starts the opening.
 */
#include "app/actions/startup_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/components/toolbar/toolbar_test_fixture.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The tests rely on this sample having three pages.
const fs::path kSample = fs::path(OFD_SAMPLES_DIR) / "ofdrw-layout-1-1.ofd";

// Standard output and error sent to files for one scope, readable while
// they are being written (the start-up file reports from a worker's
// callback, and its last line is how a test knows it has finished).
class CapturedOutput {
 public:
  // Text still buffered from before the capture is flushed first, so it goes to the real streams
  // and not into the files.
  explicit CapturedOutput(const fs::path& dir)
      : out_path_(dir / "stdout.txt"), err_path_(dir / "stderr.txt") {
    std::fflush(stdout);
    std::fflush(stderr);
    // Copies of the real descriptors are kept so that the destructor can put them back.
    saved_out_ = ::dup(1);
    saved_err_ = ::dup(2);
    redirect(out_path_, 1);
    redirect(err_path_, 2);
  }
  ~CapturedOutput() {
    // Flushing has to come before the descriptors are restored; text left in stdio's buffer would
    // otherwise appear on the real output.
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(saved_out_, 1);
    ::dup2(saved_err_, 2);
    ::close(saved_out_);
    ::close(saved_err_);
  }
  std::string out() const {
    // Standard output may still hold text in its buffer, so it is flushed before the file is read.
    // Standard error is not fully buffered by default, so err() reads its file directly.
    std::fflush(stdout);
    return platform::testing::read_all(out_path_);
  }
  std::string err() const { return platform::testing::read_all(err_path_); }
  // Runs `app`'s loop until the start-up file's last line has been written.
  bool wait_for_report(ui::testing::TestApp& app) const {
    // Generous for a loaded machine: the wait ends with the line.
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < end) {
      app.loop().run_until_idle();
      // Success is reported on standard output and failure on standard error, so either line ends
      // the wait.
      if (out().find("Successfully loaded document") != std::string::npos ||
          err().find("Failed to load document") != std::string::npos) {
        return true;
      }
      // Waits for a callback to be posted, for at most 10 ms, then drains the loop and looks at
      // both files again.
      app.loop().wait_for_post(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  static void redirect(const fs::path& path, int fd) {
    // Truncating matters because one test captures several times into the same directory; each
    // capture then starts with empty files. After dup2 the stream's own descriptor refers to the
    // file, so the extra one can be closed.
    int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, fd);
    ::close(file);
  }
  fs::path out_path_, err_path_;
  int saved_out_ = -1, saved_err_ = -1;
};

class StartupFileTest : public testing::ToolbarFixture {
 protected:
  // Copies the sample under a name the test chooses. A name can be used once per test, since
  // copy_file throws when the target exists.
  fs::path copy_as(const std::string& name) {
    fs::path p = dir_.path() / name;
    fs::copy_file(kSample, p);
    return p;
  }
  // Starts the ribbon with `args`; when `reads`, waits until the start-up
  // file has been read and reported. Returns (stdout, stderr).
  std::pair<std::string, std::string> start_with(std::vector<std::string> args, bool reads) {
    // Declared ahead of the mount so that output from the first render is caught. The returned
    // strings are read before its destructor restores the streams.
    CapturedOutput captured(output_.path());
    mount(std::move(args));
    if (reads) {
      EXPECT_TRUE(captured.wait_for_report(app_));
    }
    return {captured.out(), captured.err()};
  }

  // The input files and the captured streams are kept in separate directories.
  platform::testing::TempDir dir_;
  platform::testing::TempDir output_;
};

TEST_F(StartupFileTest, OpensTheFirstArgumentAndKeepsItsFileName) {
  fs::path file = copy_as("report.ofd");
  // Only the argument after the program name is opened; the empty standard error below shows that
  // the third one caused no report.
  auto [out, err] = start_with({"tarvo-editor", file.string(), "ignored.ofd"}, true);
  EXPECT_THAT(out, HasSubstr("Loading file: " + file.string() + "\n"));
  EXPECT_THAT(out, HasSubstr("Successfully loaded document: " + file.string() + "\n"));
  EXPECT_LT(out.find("Loading file"), out.find("Successfully loaded"));
  EXPECT_EQ(err, "");
  DocState doc = state_.doc_state.peek();
  EXPECT_EQ(doc.page_count, 3u);
  // The state keeps the bare file name, while the printed lines carry the full path.
  EXPECT_EQ(doc.file_path, "report.ofd");
  EXPECT_EQ(app_.dom().text(app_.dom().find_class("page-indicator-display").at(0)), "1 / 3");

  // Later renders never open it again.
  std::string stamp = doc.doc_mod_stamp;
  ::testing::internal::CaptureStdout();
  // The toolbar reads the theme, so this change makes it render again; its first-render flag has
  // to keep the file from being loaded a second time.
  state_.ui_state.update([](UiState& s) { s.theme = 1; });
  app_.loop().run_until_idle();
  EXPECT_THAT(::testing::internal::GetCapturedStdout(), ::testing::Not(HasSubstr("Loading")));
}

TEST_F(StartupFileTest, AnUpperCaseExtensionOpensToo) {
  fs::path file = copy_as("INVOICE.OFD");
  auto [out, err] = start_with({"tarvo-editor", file.string()}, true);
  EXPECT_THAT(out, HasSubstr("Successfully loaded document: " + file.string()));
  EXPECT_EQ(state_.doc_state.peek().file_path, "INVOICE.OFD");
}

TEST_F(StartupFileTest, WithoutAnArgumentNothingHappens) {
  // Passing false skips the wait, which could only end by running out its two minutes, as no
  // report is expected.
  auto [out, err] = start_with({"tarvo-editor"}, false);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
  EXPECT_EQ(state_.doc_state.peek().editor, nullptr);
}

TEST_F(StartupFileTest, PathsThatAreNotOfdFilesGetOneLine) {
  fs::path missing = dir_.path() / "missing.ofd";
  fs::path text = dir_.path() / "notes.txt";
  std::ofstream(text) << "text";
  // For std::filesystem a name made of a leading dot and letters is all stem and has no extension,
  // so this one is refused just like notes.txt.
  fs::path hidden = dir_.path() / ".ofd";
  std::ofstream(hidden) << "x";
  struct Case {
    fs::path arg;
    std::string err;
  };
  const Case cases[] = {
      {missing, "File not found: " + missing.string() + "\n"},
      {text, "Not an OFD file: " + text.string() + "\n"},
      {hidden, "Not an OFD file: " + hidden.string() + "\n"},
  };
  for (const Case& c : cases) {
    auto checked = check_startup_path(c.arg.string());
    ASSERT_FALSE(checked.has_value());
    EXPECT_EQ(checked.error() + "\n", c.err);
  }
  // A refused path prints neither of the lines the wait looks for, hence false here too.
  auto [out, err] = start_with({"tarvo-editor", missing.string()}, false);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, cases[0].err);
  EXPECT_EQ(state_.doc_state.peek().editor, nullptr);
}

TEST_F(StartupFileTest, UnreadableOrBrokenFilesReportTheirFailure) {
  // A directory with the right extension gets past the path check and fails only when it is read,
  // so "Loading file" is still printed.
  fs::path folder = dir_.path() / "folder.ofd";
  fs::create_directory(folder);
  fs::path broken = dir_.path() / "broken.ofd";
  std::ofstream(broken) << "not a zip";
  fs::path locked = copy_as("locked.ofd");
  fs::permissions(locked, fs::perms::none);
  bool can_lock = ::access(locked.c_str(), R_OK) != 0;  // root reads anything

  struct Case {
    fs::path arg;
    std::string err;
  };
  std::vector<Case> cases = {
      {folder, "Failed to load document: Failed to read file: Is a directory\n"},
      {broken, "Failed to load document: Failed to parse OFD document: "},
  };
  // Where the process can read the file despite its permissions, it would load normally, so the
  // case is left out.
  if (can_lock) {
    cases.push_back({locked, "Failed to load document: Failed to open file: Permission denied\n"});
  }
  for (const Case& c : cases) {
    // A fresh state and app for each case make the toolbar's first render happen again and leave
    // no document over from the case before.
    AppState state = AppState::create_standalone();
    ui::testing::TestApp app;
    app.runtime().provide(state);
    app.runtime().provide(AppProps{{"tarvo-editor", c.arg.string()}});
    std::string out, err;
    {
      // The inner block ends the capture before the comparisons, so their failure messages reach
      // the real output.
      CapturedOutput captured(output_.path());
      app.mount(ui::component(Toolbar));
      EXPECT_TRUE(captured.wait_for_report(app));
      out = captured.out();
      err = captured.err();
    }
    EXPECT_EQ(out, "Loading file: " + c.arg.string() + "\n");
    // Only the start is compared, because the parser's own message follows it for the broken file.
    EXPECT_THAT(err, ::testing::StartsWith(c.err));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(state.doc_state.peek().editor, nullptr);
  }
}

}  // namespace
}  // namespace app
