/*
 * Runs the file and folder helpers on real files, with a temporary folder for each test, and
 * checks what they leave on disk: contents, permission bits, links and stray entries.
 */
#include "platform/file_write.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/testing/scoped_env.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using testing::read_all;

// Reads the mode of the entry itself, not of a link's target. The mask keeps the set-id and sticky
// bits too, so an unexpected one fails the comparison.
mode_t mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(lstat(p.c_str(), &st), 0);
  return st.st_mode & 07777;
}

TEST(WriteFileReplacing, WritesWithTheGivenModeAndLeavesNoTemporaryFile) {
  testing::TempDir tmp;
  const fs::path file = tmp.path() / "a.json";
  ASSERT_TRUE(write_file_replacing(file, "first", 0600).has_value());
  ASSERT_TRUE(write_file_replacing(file, "second", 0600).has_value());
  EXPECT_EQ(read_all(file), "second");
  EXPECT_EQ(mode_of(file), 0600u);
  // The iterator also lists dot files, so a leftover `.a.json.` file would raise the count to 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
}

TEST(WriteFileReplacing, ReplacesALinkInsteadOfWritingThroughIt) {
  testing::TempDir tmp;
  const fs::path victim = tmp.path() / "victim";
  std::ofstream(victim) << "keep";
  const fs::path file = tmp.path() / "user_info.json";
  fs::create_symlink(victim, file);
  // The rename replaces the directory entry `user_info.json`, which is the link, so `victim` is
  // not opened at all.
  ASSERT_TRUE(write_file_replacing(file, "new", 0600).has_value());
  EXPECT_EQ(read_all(victim), "keep");
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(read_all(file), "new");
}

TEST(WriteFileReplacing, FailsWhenTheFolderIsMissing) {
  testing::TempDir tmp;
  // The temporary file cannot be created in `no`; unlike make_private_dir, this function does not
  // make missing parents.
  auto r = write_file_replacing(tmp.path() / "no" / "x", "data", 0600);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().kind(), ofd::OfdError::Kind::kIo);
}

TEST(MakePrivateDir, CreatesOrTightensAFolderOfOurs) {
  testing::TempDir tmp;
  const fs::path fresh = tmp.path() / "state" / "tarvo-editor";
  ASSERT_TRUE(make_private_dir(fresh).has_value());
  EXPECT_EQ(mode_of(fresh), 0700u);

  const fs::path loose = tmp.path() / "loose";
  fs::create_directory(loose);
  // Set explicitly, because the umask limits what create_directory grants.
  chmod(loose.c_str(), 0777);
  ASSERT_TRUE(make_private_dir(loose).has_value());
  EXPECT_EQ(mode_of(loose), 0700u);
}

TEST(MakePrivateDir, RefusesALinkOrAFileInItsPlace) {
  testing::TempDir tmp;
  const fs::path target = tmp.path() / "elsewhere";
  fs::create_directory(target);
  const fs::path link = tmp.path() / "link";
  fs::create_directory_symlink(target, link);
  // mkdir reports EEXIST for the link, which is tolerated; the lstat that follows then finds a
  // link and not a folder.
  EXPECT_FALSE(make_private_dir(link).has_value());

  const fs::path file = tmp.path() / "file";
  std::ofstream(file) << "x";
  EXPECT_FALSE(make_private_dir(file).has_value());
  // A regular file stands where the parent should be, so nothing can be made below it.
  EXPECT_FALSE(make_private_dir(file / "below").has_value());
}

}  // namespace
}  // namespace platform
