#include "platform/windows_association.h"

#include <gtest/gtest.h>

#include <sstream>

namespace platform {
namespace {

TEST(PowershellLiteral, NothingInsideEndsOrExpandsTheString) {
  struct Case {
    std::string text;
    std::string literal;
  };
  const Case cases[] = {
      {"", "''"},
      {"C:\\Program Files\\a.exe", "'C:\\Program Files\\a.exe'"},
      {"O'Neil", "'O''Neil'"},
      {"$env:TEMP `n $(calc)", "'$env:TEMP `n $(calc)'"},
      {"a\xE2\x80\x99" "b", "'a\xE2\x80\x99\xE2\x80\x99" "b'"},  // U+2019 also closes a string
      {"\xE2\x80\x9C" "x", "'\xE2\x80\x9C" "x'"},                   // U+201C does not
  };
  for (const Case& c : cases) EXPECT_EQ(powershell_literal(c.text), c.literal) << c.text;
}

TEST(PowershellAssociationScript, StoresThePathAsALiteralWithDoubledBackslashes) {
  const std::string path = "C:\\Program Files\\O'Neil $x`y (1)\\tarvo.exe";
  const std::string script = powershell_association_script(path);

  EXPECT_NE(script.find("\n        $AppPath = 'C:\\\\Program Files\\\\O''Neil $x`y (1)\\\\tarvo.exe'\n"),
            std::string::npos)
      << script;
  EXPECT_NE(script.find("-Value \"`\"$AppPath`\" `\"%1`\"\""), std::string::npos);
  EXPECT_NE(script.find("-Value \"$AppPath,0\""), std::string::npos);
  EXPECT_NE(script.find("-Value $ProgId"), std::string::npos);
  EXPECT_NE(script.find("-Value \"OFD Document\""), std::string::npos);
  EXPECT_NE(script.find("# 创建文件关联"), std::string::npos);
  // The drive is mapped and failures stop the script, so exit code 0 means
  // the keys were written.
  EXPECT_LT(script.find("$ErrorActionPreference = 'Stop'"), script.find("New-Item"));
  EXPECT_LT(script.find("New-PSDrive -Name HKCR -PSProvider Registry -Root HKEY_CLASSES_ROOT"),
            script.find("New-Item"));
  EXPECT_LT(script.find("\\shell\\open\\command"), script.find("Write-Host"));

  // Layout: a leading line break, statements indented by eight blanks,
  // blank lines between groups, a closing line break and eight blanks.
  ASSERT_TRUE(script.starts_with("\n        $"));
  ASSERT_TRUE(script.ends_with("successfully\"\n        "));
  std::istringstream in(script.substr(1, script.size() - 9));
  std::string line;
  int blank = 0;
  while (std::getline(in, line)) {
    if (line.empty()) {
      ++blank;
      continue;
    }
    EXPECT_TRUE(line.starts_with("        ") && line[8] != ' ') << line;
  }
  EXPECT_EQ(blank, 6);
}

TEST(PowershellAssociationCommand, IsAnArgumentVector) {
  const auto argv = powershell_association_command("C:\\a b\\t.exe");
  ASSERT_EQ(argv.size(), 3u);
  EXPECT_EQ(argv[0], "powershell");
  EXPECT_EQ(argv[1], "-Command");
  EXPECT_EQ(argv[2], powershell_association_script("C:\\a b\\t.exe"));
}

}  // namespace
}  // namespace platform
