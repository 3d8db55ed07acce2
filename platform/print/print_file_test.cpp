/*
 * Exercises the naming, creation and removal of print files on real folders, reading names, modes
 * and contents back from the file system. The sweep is tested with files whose times are set by
 * hand, so no test has to wait for a file to age. The choice of folder is tested by changing
 * XDG_RUNTIME_DIR for the length of a block.
 */
#include "platform/print/print_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/testing/scoped_env.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using platform::testing::ScopedEnv;
using platform::testing::TempDir;
using platform::testing::read_all;
using ::testing::StartsWith;

// Uses lstat so that a link would report its own mode and not that of its target.
mode_t mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

// Creates the file first and sets its times afterwards, because writing would move the
// modification time back to now. Returns void, as ASSERT_EQ needs; a failure there leaves this
// helper but not the calling test.
void touch(const fs::path& p, std::chrono::system_clock::time_point when) {
  std::ofstream(p) << "x";
  const timespec t{std::chrono::system_clock::to_time_t(when), 0};
  const timespec times[2] = {t, t};
  ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
}

TEST(PrintFileTest, FolderIsInTheRuntimeDirWhenThereIsOneElseAPerUserTempFolder) {
  {
    ScopedEnv env("XDG_RUNTIME_DIR", "/run/user/4242");
    EXPECT_EQ(print_folder(), fs::path("/run/user/4242/tarvo-editor-print"));
  }
  // An unset variable, a relative path and an empty string must all lead to the temporary folder,
  // with the user id in the name.
  for (std::optional<std::string> unusable : {std::optional<std::string>(), std::optional<std::string>("rel/dir"),
                                              std::optional<std::string>("")}) {
    ScopedEnv env("XDG_RUNTIME_DIR", unusable);
    EXPECT_EQ(print_folder(),
              fs::temp_directory_path() / ("tarvo-editor-print-" + std::to_string(geteuid())));
  }
}

TEST(PrintFileTest, NamesOfPrintFiles) {
  EXPECT_TRUE(is_print_file_name(".tmpAb3xYz.html"));
  // Each name breaks the pattern in its own way: five or seven random characters, a hyphen among
  // the six, no leading dot at the right length of 15, a shortened or absent suffix, and an
  // ordinary HTML name.
  for (const char* other : {".tmpAb3xY.html", ".tmpAb3xYz1.html", ".tmpAb3-Yz.html", "tmpAb3xYzz.html",
                            ".tmpAb3xYz.htm", ".tmpAb3xYz", "notes.html"}) {
    EXPECT_FALSE(is_print_file_name(other)) << other;
  }
}

TEST(PrintFileTest, EachPrintGetsANewPrivateHtmlFileInAPrivateFolder) {
  TempDir tmp;
  const fs::path folder = tmp.path() / "print";
  auto first = write_print_file(folder, "<p>one</p>");
  auto second = write_print_file(folder, "<p>two</p>");
  ASSERT_TRUE(first.has_value()) << first.error().display();
  ASSERT_TRUE(second.has_value()) << second.error().display();
  // The folder is the same for both prints, so the names can differ only in their random part.
  EXPECT_NE(*first, *second);
  for (const fs::path& p : {*first, *second}) {
    EXPECT_EQ(p.parent_path(), folder);
    EXPECT_TRUE(is_print_file_name(p.filename().native())) << p;
    EXPECT_EQ(mode_of(p), 0600u);
  }
  // The second print found the folder already there and must have left it at 0700.
  EXPECT_EQ(mode_of(folder), 0700u);
  EXPECT_EQ(read_all(*first), "<p>one</p>");
  EXPECT_EQ(read_all(*second), "<p>two</p>");
}

TEST(PrintFileTest, AFolderThatIsALinkOrAFileIsRefused) {
  TempDir tmp;
  fs::create_directory(tmp.path() / "elsewhere");
  fs::create_directory_symlink(tmp.path() / "elsewhere", tmp.path() / "link");
  std::ofstream(tmp.path() / "file") << "x";
  // Both names exist already, so mkdir reports EEXIST and the refusal comes from the check of the
  // entry's type.
  for (const char* name : {"link", "file"}) {
    auto written = write_print_file(tmp.path() / name, "<p/>");
    ASSERT_FALSE(written.has_value()) << name;
    // make_private_dir fails with an Io error; write_print_file keeps its message but turns the
    // kind into Other.
    EXPECT_EQ(written.error().kind(), ofd::OfdError::Kind::kOther);
    EXPECT_THAT(written.error().display(), StartsWith("Other:创建临时文件失败: ")) << name;
  }
  // Nothing was written through the link into the folder it points to.
  EXPECT_TRUE(fs::is_empty(tmp.path() / "elsewhere"));
}

TEST(PrintFileTest, AnUnwritableFolderFailsToCreate) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder";
  TempDir tmp;
  const fs::path folder = tmp.path() / "print";
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  auto written = write_print_file(folder, "<p/>");
  ASSERT_FALSE(written.has_value());
  EXPECT_THAT(written.error().display(), StartsWith("Other:创建临时文件失败: "));
}

TEST(PrintFileTest, PrintFilesOlderThanADayGoAtTheNextPrintAndNothingElse) {
  TempDir tmp;
  const fs::path folder = tmp.path() / "print";
  ASSERT_TRUE(write_print_file(folder, "").has_value());  // makes the folder
  const auto now = std::chrono::system_clock::now();
  // The ages 25 and 23 hours lie on either side of the 24-hour limit, so one file is due and the
  // other is not.
  const auto old = now - std::chrono::hours(25);
  touch(folder / ".tmpOLD123.html", old);
  touch(folder / ".tmpNEW123.html", now - std::chrono::hours(23));
  // Old enough to go, so only its name keeps it.
  touch(folder / "keep-me.html", old);
  fs::create_directory(folder / ".tmpDIR123.html");
  fs::create_symlink(folder / "keep-me.html", folder / ".tmpLNK123.html");

  // This print runs the sweep; its own file is created after that.
  auto written = write_print_file(folder, "<p/>");
  ASSERT_TRUE(written.has_value());
  EXPECT_FALSE(fs::exists(folder / ".tmpOLD123.html"));
  EXPECT_TRUE(fs::exists(folder / ".tmpNEW123.html"));
  EXPECT_TRUE(fs::exists(folder / "keep-me.html"));
  EXPECT_TRUE(fs::is_directory(folder / ".tmpDIR123.html"));
  EXPECT_TRUE(fs::is_symlink(folder / ".tmpLNK123.html"));
  EXPECT_TRUE(fs::exists(*written));
}

}  // namespace
}  // namespace platform
