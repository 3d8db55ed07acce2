// The Windows form of the file-type association: a PowerShell script that
// writes the registry keys of `.ofd` → "OFD.Document" → this program. Only
// the Windows build runs it; here it is built and checked as text.
#ifndef PLATFORM_WINDOWS_ASSOCIATION_H_
#define PLATFORM_WINDOWS_ASSOCIATION_H_

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// `text` as a PowerShell literal that nothing inside can escape from or
// expand: single quotes, each single quote doubled (the typographic single
// quotes PowerShell also accepts as delimiters included).
std::string powershell_literal(std::string_view text);

// The association script for `program_path` (UTF-8). Every backslash of the
// path is stored doubled in the registry values. The script maps the HKCR:
// drive when PowerShell lacks it and stops at the first failing write, so
// that exit code 0 means the four keys were written.
std::string powershell_association_script(std::string_view program_path);

// The argument vector that runs the script: "powershell", "-Command" and
// the script text.
std::vector<std::string> powershell_association_command(std::string_view program_path);

}  // namespace platform

#endif  // PLATFORM_WINDOWS_ASSOCIATION_H_
