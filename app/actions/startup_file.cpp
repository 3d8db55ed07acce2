/*
 * Opens the document named on the command line in three steps: check the path, read the bytes on a
 * worker thread, then load them in the completion callback. A failure in the first two steps is
 * printed, reported in the window and ends the sequence. The load step prints its own failure, so
 * only its success is announced here.
 */
#include "app/actions/startup_file.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "app/actions/document_actions.h"
#include "app/actions/notice_actions.h"
#include "platform/text.h"
#include "ui/task.h"

namespace app {
namespace {

// "INVOICE.OFD" yields ".OFD", whose letters after the dot fold to "ofd"; "a.ofd.zip" yields
// ".zip" and fails on its first letter. Folding by hand covers A to Z only and does not depend on
// the locale.
bool is_ofd_extension(const std::filesystem::path& path) {
  // A name whose only dot is its first character (".ofd") has no extension.
  std::string ext = path.extension().native();
  if (ext.size() != 4) return false;
  for (std::size_t i = 0; i < 3; ++i) {
    char c = ext[i + 1];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != "ofd"[i]) return false;
  }
  return true;
}

void print_line(std::FILE* stream, const std::string& text) {
  fmt::print(stream, "{}\n", text);
  // Flushed at once, since output to a pipe or file may otherwise sit in the buffer.
  std::fflush(stream);
}

// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::expected<std::filesystem::path, std::string> check_startup_path(std::string_view arg) {
  std::filesystem::path path{std::string(arg)};
  std::error_code ec;
  std::filesystem::file_status st = std::filesystem::status(path, ec);
  // A lookup that fails for another reason, such as a directory that may not be searched, gets the
  // same text as a missing file.
  if (ec || st.type() == std::filesystem::file_type::not_found)
    return std::unexpected(fmt::format("File not found: {}", platform::display_path(path)));
  if (!is_ofd_extension(path)) {
    return std::unexpected(fmt::format("Not an OFD file: {}", platform::display_path(path)));
  }
  return path;
}

std::expected<std::vector<std::uint8_t>, std::string> read_startup_file(
    const std::filesystem::path& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::unexpected(fmt::format("Failed to open file: {}", std::strerror(errno)));
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[1 << 16];
  for (;;) {
    // A file of 70000 bytes gives one full buffer of 65536 and then 4464, which ends the loop; one
    // of exactly 65536 needs a second read that returns 0.
    std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    bytes.insert(bytes.end(), buffer, buffer + n);
    if (n < sizeof buffer) break;
  }
  // A short read ends the loop at the end of the file and on an error alike; this test keeps a
  // partly read file from passing as whole.
  if (std::ferror(file.get())) {
    return std::unexpected(fmt::format("Failed to read file: {}", std::strerror(errno)));
  }
  return bytes;
}

void open_startup_file(const AppState& state, std::string_view arg) {
  auto checked = check_startup_path(arg);
  if (!checked) {
    print_line(stderr, checked.error());
    report_load_failure(state, checked.error());
    return;
  }
  std::filesystem::path path = std::move(*checked);
  std::string shown = platform::display_path(path);
  print_line(stdout, fmt::format("Loading file: {}", shown));

  using ReadResult = std::expected<std::vector<std::uint8_t>, std::string>;
  // The worker's function holds only a copy of the path; the app state is touched in the
  // completion callback alone.
  ui::spawn_blocking<ReadResult>(
      [path] { return read_startup_file(path); },
      [state, path, shown](ReadResult bytes) {
        if (!bytes) {
          print_line(stderr, fmt::format("Failed to load document: {}", bytes.error()));
          report_load_failure(state, bytes.error());
          return;
        }
        std::string name = path.filename().native();
        std::optional<std::string> file_path;
        // A file name that is not valid UTF-8 is left out, and the document then loads without a
        // path.
        if (platform::is_utf8(name)) file_path = std::move(name);
        // A failed load prints "Failed to load document: {}" itself.
        ActionResult loaded = load_document(state, std::move(file_path), std::move(*bytes));
        if (loaded) print_line(stdout, fmt::format("Successfully loaded document: {}", shown));
      });
}

}  // namespace app
