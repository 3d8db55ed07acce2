/*
 * Tests the toolkit-free dialog helpers and the desktop provider's behaviour when there is no
 * display. The write tests use real files in a temporary folder and read them back, since the rule
 * at stake is what happens to content already there.
 */
#include "platform/file_dialog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/testing/scoped_env.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using testing::read_all;

TEST(FilterPattern, MatchesEveryLetterCase) {
  // In "a*[" the letter gets both cases while "*" and "[" are each bracketed to match only
  // themselves. An empty extension leaves just "*.".
  const std::pair<std::string, std::string> cases[] = {
      {"ofd", "*.[oO][fF][dD]"},
      {"PNG", "*.[pP][nN][gG]"},
      {"jp2", "*.[jJ][pP]2"},
      {"tar.gz", "*.[tT][aA][rR].[gG][zZ]"},
      {"a*[", "*.[aA][*][[]"},
      {"", "*."},
  };
  for (const auto& [ext, pattern] : cases) EXPECT_EQ(filter_pattern(ext), pattern) << ext;
}

TEST(FileRecord, KeepsTheNativePathAndShowsLossyText) {
  const FileRecord plain = file_record("/home/ann/文档/report.ofd");
  EXPECT_EQ(plain.name, "report.ofd");
  EXPECT_EQ(plain.path, "/home/ann/文档/report.ofd");
  EXPECT_FALSE(plain.data.has_value());

  // 0xB1 and 0xA8 are not valid UTF-8 here, so each turns into one U+FFFD in the display texts,
  // while native_path still names the real file.
  const fs::path odd(std::string("/tmp/gbk-\xB1\xA8.ofd"));
  const FileRecord r = file_record(odd);
  EXPECT_EQ(r.name, "gbk-\xEF\xBF\xBD\xEF\xBF\xBD.ofd");
  EXPECT_EQ(r.path, "/tmp/gbk-\xEF\xBF\xBD\xEF\xBF\xBD.ofd");
  EXPECT_EQ(r.native_path, odd);

  // The root path has no last component.
  EXPECT_EQ(file_record("/").name, "");
}

TEST(WriteChosenFile, EmptyDataLeavesAnExistingFileAlone) {
  testing::TempDir tmp;
  const fs::path target = tmp.path() / "report.ofd";
  std::ofstream(target, std::ios::binary) << "PK old package";
  auto r = write_chosen_file(target, {});
  ASSERT_TRUE(r.has_value());
  // The path comes back although nothing was written, so the caller can go on to write there.
  EXPECT_EQ(*r, target);
  EXPECT_EQ(read_all(target), "PK old package");
}

TEST(WriteChosenFile, DataReplacesTheWholeFile) {
  testing::TempDir tmp;
  const fs::path target = tmp.path() / "report.ofd";
  // The old content is longer than the new, so leftover bytes would show if the file were not
  // truncated.
  std::ofstream(target, std::ios::binary) << "a much longer old content";
  const std::uint8_t bytes[] = {'n', 'e', 'w', 0, 1};
  auto r = write_chosen_file(target, bytes);
  ASSERT_TRUE(r.has_value());
  // The explicit length is needed because the text contains a zero byte, at which a plain literal
  // would end.
  EXPECT_EQ(read_all(target), std::string("new\0\1", 5));

  // A name that is not UTF-8 must reach the file system byte for byte, and a file that does not
  // exist yet is created.
  const fs::path fresh(tmp.path() / std::string("\xB1\xA8.ofd"));
  ASSERT_TRUE(write_chosen_file(fresh, bytes).has_value());
  EXPECT_TRUE(fs::exists(fresh));
}

TEST(WriteChosenFile, UnwritablePathGivesAnIoErrorAndNoPath) {
  testing::TempDir tmp;
  const fs::path file = tmp.path() / "plain-file";
  std::ofstream(file) << "x";
  const std::uint8_t bytes[] = {1};
  auto r = write_chosen_file(file / "inside.ofd", bytes);  // a file is not a folder
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().kind(), ofd::OfdError::Kind::kIo);
  EXPECT_TRUE(r.error().display().starts_with("I/O error: "));
}

TEST(DesktopFileDialogProvider, WithoutADisplayEveryDialogIsCancelled) {
  // With both variables unset GTK finds no display to connect to. The provider remembers a
  // successful start for the life of the process, so this test relies on none having happened
  // before it.
  testing::ScopedEnv display("DISPLAY", std::nullopt);
  testing::ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
  auto provider = DesktopFileDialogProvider::create();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(provider->pick_file({{"OFD", {"ofd"}}}).has_value());
  EXPECT_TRUE(provider->pick_files({}).empty());
  // The data is not empty, so the absent path below comes from the missing display and not from
  // the rule for empty data.
  const std::uint8_t bytes[] = {1};
  auto saved = provider->save_file("report.ofd", bytes, {});
  ::testing::internal::GetCapturedStderr();
  // The outer value says that no error occurred, the inner one that no path was chosen.
  ASSERT_TRUE(saved.has_value());
  EXPECT_FALSE(saved->has_value());
}

}  // namespace
}  // namespace platform
