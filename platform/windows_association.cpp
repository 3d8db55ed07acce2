/*
 * Assembles a PowerShell call whose script registers the .ofd extension under HKCR, with the given
 * program as icon source and open command. The path enters the script once, as a quoted literal
 * assigned to $AppPath, and the later lines refer to that variable.
 */
#include "platform/windows_association.h"

namespace platform {
namespace {

constexpr std::string_view kIndent = "        ";

// PowerShell ends a single-quoted string at any of these: ' U+2018 U+2019
// U+201A U+201B. Doubling one of them keeps it as a character.
size_t quote_length_at(std::string_view s, size_t i) {
  if (s[i] == '\'') return 1;
  // U+2018 to U+201B are the bytes E2 80 98 to E2 80 9B in UTF-8; the length test keeps a sequence
  // cut off at the end from being read past.
  if (i + 2 < s.size() && s[i] == '\xE2' && s[i + 1] == '\x80') {
    // Where plain char is signed, these bytes are negative and would never reach 0x98, hence the
    // cast.
    const auto c = static_cast<unsigned char>(s[i + 2]);
    if (c >= 0x98 && c <= 0x9B) return 3;
  }
  return 0;
}

}  // namespace

std::string powershell_literal(std::string_view text) {
  std::string out = "'";
  // Moves past the whole quote after doubling it, so a three-byte quote is never split: it's
  // becomes 'it''s'.
  for (size_t i = 0; i < text.size();) {
    const size_t q = quote_length_at(text, i);
    if (q > 0) {
      out.append(text.substr(i, q));
      out.append(text.substr(i, q));
      i += q;
    } else {
      out += text[i++];
    }
  }
  out += '\'';
  return out;
}

std::string powershell_association_script(std::string_view program_path) {
  std::string doubled;
  for (const char c : program_path) {
    doubled += c;
    if (c == '\\') doubled += '\\';
  }
  // With the preference set to Stop, a failing cmdlet ends the script before the success message.
  // Double-quoted strings expand $AppPath, and `" is a literal quote inside them, so the open
  // command is stored as the quoted path followed by "%1".
  const std::string lines[] = {
      "$ErrorActionPreference = 'Stop'",
      "if (-not (Get-PSDrive -Name HKCR -ErrorAction SilentlyContinue)) { "
      "New-PSDrive -Name HKCR -PSProvider Registry -Root HKEY_CLASSES_ROOT | Out-Null }",
      "",
      "$ProgId = \"OFD.Document\"",
      "$Extension = \".ofd\"",
      "$AppPath = " + powershell_literal(doubled),
      "",
      "# 创建文件关联",
      "New-Item -Path \"HKCR:\\$Extension\" -Force | Out-Null",
      "Set-ItemProperty -Path \"HKCR:\\$Extension\" -Name \"(Default)\" -Value $ProgId",
      "",
      "New-Item -Path \"HKCR:\\$ProgId\" -Force | Out-Null",
      "Set-ItemProperty -Path \"HKCR:\\$ProgId\" -Name \"(Default)\" -Value \"OFD Document\"",
      "",
      "New-Item -Path \"HKCR:\\$ProgId\\DefaultIcon\" -Force | Out-Null",
      "Set-ItemProperty -Path \"HKCR:\\$ProgId\\DefaultIcon\" -Name \"(Default)\" -Value \"$AppPath,0\"",
      "",
      "New-Item -Path \"HKCR:\\$ProgId\\shell\\open\\command\" -Force | Out-Null",
      "Set-ItemProperty -Path \"HKCR:\\$ProgId\\shell\\open\\command\" -Name \"(Default)\" "
      "-Value \"`\"$AppPath`\" `\"%1`\"\"",
      "",
      "Write-Host \"OFD file association registered successfully\"",
  };
  std::string script = "\n";
  for (const std::string& line : lines) {
    // Empty entries become bare newlines, without trailing indentation.
    if (!line.empty()) {
      script += kIndent;
      script += line;
    }
    script += '\n';
  }
  script += kIndent;
  return script;
}

std::vector<std::string> powershell_association_command(std::string_view program_path) {
  // The whole script travels as one argument, line breaks included.
  return {"powershell", "-Command", powershell_association_script(program_path)};
}

}  // namespace platform
