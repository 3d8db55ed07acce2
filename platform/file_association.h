// Making `.ofd` files open with this program. On Linux the association is a
// set of per-user XDG files (a MIME type for *.ofd, a desktop entry, the
// icon) made known to the desktop by its own tools; the Windows build writes
// registry keys through PowerShell (windows_association.h).
#ifndef PLATFORM_FILE_ASSOCIATION_H_
#define PLATFORM_FILE_ASSOCIATION_H_

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "ofd/base/result.h"
#include "platform/command_runner.h"

namespace platform {

inline constexpr std::string_view kOfdMimeType = "application/ofd";
inline constexpr std::string_view kDesktopEntryName = "tarvo-editor.desktop";

// The shared-mime-info package that gives `*.ofd` (any letter case) the
// type application/ofd.
std::string mime_package_xml();

// The desktop entry that opens files of type application/ofd with
// `program`; `icon` is the absolute path of its icon, or empty for none.
// Fails with a Validation error when a path cannot be written into a
// desktop entry (not UTF-8, or holding a control character).
[[nodiscard]] ofd::Result<std::string> desktop_entry_text(const std::filesystem::path& program,
                                                          const std::filesystem::path& icon);

// Registers the association for the user: writes the MIME package, the
// icon (when `icon_png` holds bytes) and the desktop entry under
// `data_home` (the user's XDG data folder), then runs update-mime-database,
// update-desktop-database and `xdg-mime default` through `runner`.
// Succeeds only when `xdg-mime query default application/ofd` then names
// our entry. Fails with an Io error when a file cannot be written or a tool
// cannot be started, and with the tool's standard error (or a description
// of the mismatch) as a Custom error otherwise.
[[nodiscard]] ofd::Status register_file_association(const std::filesystem::path& program,
                                                    const std::filesystem::path& data_home,
                                                    std::span<const std::uint8_t> icon_png,
                                                    CommandRunner& runner);

// The same for the running program and the user's own data folder, with the
// real tools. When the program's path cannot be found, prints "Failed to get
// executable path" to standard error and fails with that text.
[[nodiscard]] ofd::Status register_file_association(std::span<const std::uint8_t> icon_png = {});

}  // namespace platform

#endif  // PLATFORM_FILE_ASSOCIATION_H_
