// The save's temporary file: the next save removes what a killed save left
// and nothing else.
#include "ofd/package/save_temp_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ofd/package/testing/sample_file.h"
#include "ofd/package/testing/temp_dir.h"
#include "ofd/package/zip_reader.h"
#include "ofd/package/zip_writer.h"

namespace ofd {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

ZipEntries one_entry(std::string_view text) {
  return {ZipEntry{"OFD.xml", std::vector<std::uint8_t>(text.begin(), text.end())}};
}

std::string text_of(const fs::path& path) {
  const std::vector<std::uint8_t> bytes = testing::read_file_bytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// The names of the user extended attributes of `path`.
std::vector<std::string> user_attributes(const fs::path& path) {
  std::vector<char> list(4096);
  const ssize_t n = ::listxattr(path.c_str(), list.data(), list.size());
  std::vector<std::string> names;
  for (ssize_t at = 0; at < n;) {
    const std::string name(list.data() + at);
    at += static_cast<ssize_t>(name.size()) + 1;
    if (name.starts_with("user.")) names.push_back(name);
  }
  return names;
}

// A save removes the temporary file of a killed save in its folder; a file
// a running save holds, and files it cannot prove its own (a user's notes
// beside the document, even one whose name has the very pattern a save
// uses), stay.
TEST(SaveTempFile, NextSaveRemovesOnlyTheTemporaryFileOfAKilledSave) {
  TempDir dir;
  // A child process killed while it writes, as a save is: no destructor
  // runs, and its lock goes with it.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SaveTempFile file;
    const std::vector<std::uint8_t> half(1000, 'h');
    if (!file.create(dir.path(), std::nullopt) || !file.write(half) || !file.finish()) std::_Exit(1);
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(dir.listing().size(), 1u) << "the killed save left its file";
  const std::string killed = dir.listing().front();
  // Where the file system keeps no extended attributes, no file can carry
  // the mark: the killed save's file is then never proven ours, and stays.
  const fs::path probe = dir.path() / "probe";
  std::ofstream(probe) << "";
  const bool marked = ::setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
  fs::remove(probe);

  SaveTempFile running;
  ASSERT_TRUE(running.create(dir.path(), std::nullopt).has_value());
  const std::vector<std::string> foreign = {".ofd-save-notes.txt", ".ofd-save-abc123", ".ofd-save-", "notes.txt"};
  for (const std::string& name : foreign) std::ofstream(dir.path() / name) << "the user's own";

  const fs::path doc = dir.path() / "doc.ofd";
  ASSERT_TRUE(write_zip_file(doc, one_entry("x")).has_value());
  std::vector<std::string> expected = foreign;
  expected.push_back("doc.ofd");
  expected.push_back(running.path().filename().string());
  if (!marked) expected.push_back(killed);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.listing(), expected);
  for (const std::string& name : foreign) EXPECT_EQ(text_of(dir.path() / name), "the user's own") << name;
  // The mark that proves a temporary file ours does not stay on the saved
  // document.
  EXPECT_THAT(user_attributes(doc), ::testing::IsEmpty());
}

}  // namespace
}  // namespace ofd
