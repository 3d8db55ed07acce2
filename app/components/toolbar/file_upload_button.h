// FileUploadButton: the ribbon's open-file item, a label wrapping a hidden
// file input, so a click anywhere on it opens the system's file chooser.
#ifndef APP_COMPONENTS_TOOLBAR_FILE_UPLOAD_BUTTON_H_
#define APP_COMPONENTS_TOOLBAR_FILE_UPLOAD_BUTTON_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/callback.h"
#include "ui/node.h"

namespace app {

struct FileUploadButtonProps {
  std::optional<std::string> label;  // absent: the language pack's "open_file"
  ui::Callback<std::vector<std::uint8_t>> on_file;
  bool operator==(const FileUploadButtonProps&) const = default;
};

// A "file-upload-btn" label holding the "📂" icon, the caption and an
// `input type=file accept=".ofd"` of class "hidden-file-input". Once a file
// is chosen its whole contents go to `on_file` (its name and path do not);
// a cancelled choice calls nothing, a failed read is reported as a failed
// load (report_load_failure).
ui::Node FileUploadButton(const FileUploadButtonProps& props);

}  // namespace app

#endif  // APP_COMPONENTS_TOOLBAR_FILE_UPLOAD_BUTTON_H_
