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

  SaveTempFile running;
  ASSERT_TRUE(running.create(dir.path(), std::nullopt).has_value());
  const std::vector<std::string> foreign = {".ofd-save-notes.txt", ".ofd-save-abc123", ".ofd-save-", "notes.txt"};
  for (const std::string& name : foreign) std::ofstream(dir.path() / name) << "the user's own";

  const fs::path doc = dir.path() / "doc.ofd";
  ASSERT_TRUE(write_zip_file(doc, one_entry("x")).has_value());
  std::vector<std::string> expected = foreign;
  expected.push_back("doc.ofd");
  expected.push_back(running.path().filename().string());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.listing(), expected);
  for (const std::string& name : foreign) EXPECT_EQ(text_of(dir.path() / name), "the user's own") << name;
  // The mark that proves a temporary file ours does not stay on the saved
  // document.
  EXPECT_EQ(::listxattr(doc.c_str(), nullptr, 0), 0);
}

}  // namespace
}  // namespace ofd
