// The native open and save dialogs behind one interface, so that the editor
// asks for files without knowing the platform. Calls are modal: each one
// shows its dialog on the UI thread and returns when the user closes it.
#ifndef PLATFORM_FILE_DIALOG_H_
#define PLATFORM_FILE_DIALOG_H_

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ofd/base/result.h"

namespace platform {

// One file chosen in an open dialog.
struct FileRecord {
  std::string name;  // display text of the last path component; empty when there is none
  std::string path;  // display text of the whole path
  std::optional<std::vector<std::uint8_t>> data;  // the dialogs leave it absent
  // The path itself: file operations use this, never the display texts,
  // which replace bytes that are not UTF-8 by U+FFFD.
  std::filesystem::path native_path;
};

// The record of a chosen `path`.
FileRecord file_record(const std::filesystem::path& path);

// The dialog pattern for one extension given without its dot ("ofd"):
// "*." and the extension with every letter matching either case, so that
// "A.OFD" is offered as well ("*.[oO][fF][dD]").
std::string filter_pattern(std::string_view extension);

// One choice of a dialog's file type list: its name as the dialog shows it
// and the extensions (without the dot) whose files it offers, each matched
// in any letter case.
struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;
  bool operator==(const FileFilter&) const = default;
};

// The dialogs' filters, in the order the type list shows them; the first
// is chosen when the dialog opens. Empty: every file is offered.
using FileFilters = std::vector<FileFilter>;

// What the save dialog does with its data once a path is chosen: writes
// `data` to `path`, creating the file or replacing its content, and returns
// the path. Empty data writes nothing, so a file that the caller is about
// to replace is not emptied before that. Fails with an Io error when the
// file cannot be written.
[[nodiscard]] ofd::Result<std::filesystem::path> write_chosen_file(const std::filesystem::path& path,
                                                                   std::span<const std::uint8_t> data);

class FileDialogProvider {
 public:
  virtual ~FileDialogProvider() = default;

  // Lets the user choose one file among those `filters` offer. Absent when
  // the user cancels.
  virtual std::optional<FileRecord> pick_file(const FileFilters& filters) = 0;

  // Lets the user choose several files; empty when the user cancels.
  virtual std::vector<FileRecord> pick_files(const FileFilters& filters) = 0;

  // Lets the user choose where to save, with `file_name` suggested and the
  // folder's files shown through `filters`, then writes `data` there
  // (write_chosen_file). Returns the chosen path, or absent when the user
  // cancels; fails with an Io error when writing fails.
  [[nodiscard]] virtual ofd::Result<std::optional<std::filesystem::path>> save_file(
      std::string_view file_name, std::span<const std::uint8_t> data,
      const FileFilters& filters) = 0;
};

// The desktop dialogs (GTK). Without a display every dialog counts as
// cancelled.
class DesktopFileDialogProvider final : public FileDialogProvider {
 public:
  static std::unique_ptr<FileDialogProvider> create();

  std::optional<FileRecord> pick_file(const FileFilters& filters) override;
  std::vector<FileRecord> pick_files(const FileFilters& filters) override;
  [[nodiscard]] ofd::Result<std::optional<std::filesystem::path>> save_file(
      std::string_view file_name, std::span<const std::uint8_t> data,
      const FileFilters& filters) override;
};

}  // namespace platform

#endif  // PLATFORM_FILE_DIALOG_H_
