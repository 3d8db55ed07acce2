// Every input kept in fuzz/findings/ goes through the save fuzzer's round
// (save_round.h) as a case of its own, so a fault a fuzz run once found is
// caught again by the test suite, not only by the next lucky fuzz run. The
// folder is listed when the cases are listed: a file dropped into it is a
// new case without any change here.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/save_round.h"
#include "ofd/package/testing/temp_dir.h"

namespace ofd::fuzz {
namespace {

namespace fs = std::filesystem;

// The names of the files in the findings folder, sorted.
std::vector<std::string> finding_names() {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(OFD_FUZZ_FINDINGS_DIR, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file()) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A case name from the file name: letters and digits kept, anything else
// "_"; a name already taken gets the next free number after it.
struct CaseName {
  std::string operator()(const ::testing::TestParamInfo<std::string>& info) const {
    std::set<std::string> taken;
    static const std::vector<std::string> files = finding_names();
    for (const std::string& file : files) {
      std::string base;
      for (const char c : file) base += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      std::string candidate = base;
      for (int n = 2; taken.contains(candidate); ++n) candidate = base + "_" + std::to_string(n);
      if (file == info.param) return candidate;
      taken.insert(candidate);
    }
    return "case_" + std::to_string(info.index);
  }
};

class FindingReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(FindingReplay, OpensEditsSavesAndReopens) {
  std::ifstream in(fs::path(OFD_FUZZ_FINDINGS_DIR) / GetParam(), std::ios::binary);
  ASSERT_TRUE(in.is_open()) << GetParam();
  const std::vector<std::uint8_t> input(std::istreambuf_iterator<char>(in), {});
  const ofd::testing::TempDir folder;
  const auto fault = save_round_fault(input.data(), input.size(), folder.path() / "saved.ofd");
  EXPECT_FALSE(fault.has_value()) << GetParam() << ": " << fault.value_or("");
}

INSTANTIATE_TEST_SUITE_P(Findings, FindingReplay, ::testing::ValuesIn(finding_names()), CaseName());
// An empty folder is no failure: nothing has been found yet.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FindingReplay);

}  // namespace
}  // namespace ofd::fuzz
