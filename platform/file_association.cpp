/*
 * Makes .ofd files open with a given program by writing files under an XDG data folder and then
 * running the desktop's own tools on them. The entry text is built first, so a path it cannot
 * carry fails before a file is written. The files come next because the tools index what lies in
 * those folders, and a final query decides whether the whole call succeeded. The first failure
 * ends the sequence, and files written up to then stay in place. The one-argument overload looks
 * up the program and data folder and passes them on with the system's command runner.
 */
#include "platform/file_association.h"

#include <cstdio>
#include <system_error>

#include <fmt/format.h>

#include "platform/file_write.h"
#include "platform/text.h"
#include "platform/user_dirs.h"

namespace platform {
namespace {

constexpr std::string_view kMimePackageName = "tarvo-editor.xml";
constexpr std::string_view kIconName = "tarvo-editor.png";

ofd::OfdError io_error(const std::error_code& ec, const std::filesystem::path& p) {
  return ofd::OfdError::io_errno(ec.value(), p.native());
}

bool has_control(std::string_view s) {
  for (const char c : s) {
    // Plain char may be signed, and then the bytes of UTF-8 text would be negative and fall below
    // 0x20. The cast keeps a letter such as "é" (0xC3 0xA9) from counting as a control character.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return true;
  }
  return false;
}

[[nodiscard]] ofd::Status check_entry_path(const std::filesystem::path& p) {
  // An entry is read line by line, so a newline in a path would end its value and start a new key.
  // An empty path passes, which desktop_entry_text needs when there is no icon.
  if (!is_utf8(p.native()) || has_control(p.native())) {
    return std::unexpected(ofd::OfdError::validation(
        fmt::format("path cannot be written into a desktop entry: {}", display_path(p))));
  }
  return {};
}

// The escapes every string value of a desktop entry takes.
std::string entry_string(std::string_view s) {
  // Newline, tab and carriage return have escapes of their own in this format, but
  // check_entry_path has refused them before a path gets here.
  std::string out;
  for (const char c : s) {
    if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

// One Exec argument: always quoted, with the characters that are special
// inside the quotes escaped, and "%" doubled so that no field code appears.
std::string exec_argument(std::string_view s) {
  std::string out = "\"";
  for (const char c : s) {
    // This is the first of two layers, as entry_string runs over the result. A "$" becomes \$ here
    // and \\$ in the file; one backslash becomes two here and four in the file.
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  out += '"';
  return out;
}

std::string tool_failure(const std::vector<std::string>& argv, const CommandOutput& out) {
  // Tool output may be any bytes, so it is made valid UTF-8 before it enters a message. Output of
  // nothing but line ends counts as silent and gives the exit code text instead.
  std::string err = lossy_utf8(out.err);
  while (!err.empty() && (err.back() == '\n' || err.back() == '\r')) err.pop_back();
  if (!err.empty()) return err;
  return fmt::format("{} ended with exit code {}", argv[0], out.exit_code);
}

[[nodiscard]] ofd::Result<CommandOutput> run_tool(CommandRunner& runner, const std::vector<std::string>& argv) {
  // A tool that cannot be started returns here with the runner's own error; only a tool that ran
  // and ended with a non-zero code becomes a Custom error.
  OFD_ASSIGN_OR_RETURN(CommandOutput out, runner.run(argv));
  if (out.exit_code != 0) return std::unexpected(ofd::OfdError::custom(tool_failure(argv, out)));
  return out;
}

[[nodiscard]] ofd::Status write_in(const std::filesystem::path& dir, std::string_view name, std::string_view data) {
  std::error_code ec;
  // An existing folder is not an error here, so registering a second time works.
  std::filesystem::create_directories(dir, ec);
  if (ec) return std::unexpected(io_error(ec, dir));
  return write_file_replacing(dir / name, data, 0644);
}

}  // namespace

std::string mime_package_xml() {
  // The text is a fmt format string, so a literal brace added to the XML would have to be doubled.
  return fmt::format(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"{}\">\n"
      "    <comment>OFD Document</comment>\n"
      "    <glob pattern=\"*.ofd\"/>\n"
      "  </mime-type>\n"
      "</mime-info>\n",
      kOfdMimeType);
}

ofd::Result<std::string> desktop_entry_text(const std::filesystem::path& program,
                                            const std::filesystem::path& icon) {
  OFD_RETURN_IF_ERROR(check_entry_path(program));
  OFD_RETURN_IF_ERROR(check_entry_path(icon));
  std::string text =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=TARVO Editor\n"
      "Comment=OFD Document\n";
  // The Exec quoting goes on first and the string escapes second, because a reader undoes them in
  // the reverse order. "%f" is added outside both, so its percent sign stays single and the
  // launcher puts the opened file there.
  text += "Exec=" + entry_string(exec_argument(program.native())) + " %f\n";
  // The icon is a plain string value and not a command line, so it gets no quotes and its "%"
  // stays single.
  if (!icon.empty()) text += "Icon=" + entry_string(icon.native()) + "\n";
  text += fmt::format("MimeType={};\n", kOfdMimeType);
  text += "Terminal=false\n";
  text += "Categories=Office;Viewer;\n";
  return text;
}

ofd::Status register_file_association(const std::filesystem::path& program,
                                      const std::filesystem::path& data_home,
                                      std::span<const std::uint8_t> icon_png, CommandRunner& runner) {
  const std::filesystem::path mime_dir = data_home / "mime";
  const std::filesystem::path apps_dir = data_home / "applications";
  std::filesystem::path icon;
  // From here on an empty path means no icon: the entry gets no Icon line and the icon file is not
  // written.
  if (!icon_png.empty()) icon = data_home / "tarvo-editor" / kIconName;

  OFD_ASSIGN_OR_RETURN(std::string entry, desktop_entry_text(program, icon));
  OFD_RETURN_IF_ERROR(write_in(mime_dir / "packages", kMimePackageName, mime_package_xml()));
  if (!icon.empty()) {
    // The size is passed along because PNG data holds zero bytes, where a plain C string would
    // end.
    OFD_RETURN_IF_ERROR(write_in(icon.parent_path(), kIconName,
                                 std::string_view(reinterpret_cast<const char*>(icon_png.data()),
                                                  icon_png.size())));
  }
  OFD_RETURN_IF_ERROR(write_in(apps_dir, kDesktopEntryName, entry));

  const std::string mime(kOfdMimeType);
  const std::string entry_name(kDesktopEntryName);
  // Both caches are built from the files just written, so these runs must follow the writes.
  OFD_RETURN_IF_ERROR(run_tool(runner, {"update-mime-database", mime_dir.native()}));
  OFD_RETURN_IF_ERROR(run_tool(runner, {"update-desktop-database", apps_dir.native()}));
  OFD_RETURN_IF_ERROR(run_tool(runner, {"xdg-mime", "default", entry_name, mime}));
  // A zero exit code from "default" does not show that the setting took effect, so the desktop is
  // asked which entry it would now use.
  OFD_ASSIGN_OR_RETURN(CommandOutput query, run_tool(runner, {"xdg-mime", "query", "default", mime}));

  std::string named = query.out;
  // The tool ends its answer with a line break, which would make the comparison fail. With no
  // default set the answer is empty and is reported as a mismatch.
  while (!named.empty() && (named.back() == '\n' || named.back() == '\r' || named.back() == ' ')) {
    named.pop_back();
  }
  if (named != entry_name) {
    return std::unexpected(ofd::OfdError::custom(fmt::format(
        "{} still opens with \"{}\" instead of {}", mime, lossy_utf8(named), entry_name)));
  }
  return {};
}

ofd::Status register_file_association(std::span<const std::uint8_t> icon_png) {
  const auto program = executable_path();
  if (!program) {
    std::fputs("Failed to get executable path\n", stderr);
    return std::unexpected(ofd::OfdError::custom("Failed to get executable path"));
  }
  const auto data_home = user_data_home();
  if (!data_home) return std::unexpected(ofd::OfdError::custom("no home folder for the association files"));
  return register_file_association(*program, *data_home, icon_png, system_command_runner());
}

}  // namespace platform
