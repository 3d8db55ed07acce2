// Opening the file named on the command line once the window is up, so that
// `tarvo-editor FILE.ofd` (and a double-clicked .ofd file, whose desktop
// entry passes it so) shows that document.
#ifndef APP_ACTIONS_STARTUP_FILE_H_
#define APP_ACTIONS_STARTUP_FILE_H_

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/state/app_state.h"

namespace app {

// The path of the start-up argument when it names something that exists
// and ends in ".ofd" in any letter case (the association's pattern matches
// any case, so INVOICE.OFD arrives here too). Otherwise the one line to
// print on standard error: "File not found: {}" or "Not an OFD file: {}".
[[nodiscard]] std::expected<std::filesystem::path, std::string> check_startup_path(
    std::string_view arg);

// The whole contents of the file at `path`. Fails with "Failed to open
// file: {}" or "Failed to read file: {}" and the system's reason.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, std::string> read_startup_file(
    const std::filesystem::path& path);

// Runs on the UI thread inside a component: checks `arg`, prints "Loading
// file: {}", reads the file on a worker thread and loads it with its file
// name as the document's path. Prints "Successfully loaded document: {}" with
// the full path, or "Failed to load document: {}" with the failure on
// standard error (a load failure prints its own line of that form); a
// failure is also reported in the window (report_load_failure).
void open_startup_file(const AppState& state, std::string_view arg);

}  // namespace app

#endif  // APP_ACTIONS_STARTUP_FILE_H_
