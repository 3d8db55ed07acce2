/*
 * Starts programs through GLib from an argument vector. Both run() and start() first build the C
 * vector with c_argv(), and failures of either become Io errors through spawn_error(). run()
 * collects output and exit code through a GSubprocess, while start() only launches. The unique_ptr
 * types free what GLib hands over on every return path.
 */
#include "platform/command_runner.h"

#include <gio/gio.h>

#include <cstring>
#include <memory>

namespace platform {
namespace {

struct GErrorFree {
  void operator()(GError* e) const { g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GObjectUnref {
  void operator()(gpointer p) const { g_object_unref(p); }
};

struct GBytesUnref {
  void operator()(GBytes* b) const { g_bytes_unref(b); }
};
using BytesPtr = std::unique_ptr<GBytes, GBytesUnref>;

ofd::OfdError spawn_error(const std::string& message) {
  return ofd::OfdError::io(ofd::LibraryError{"spawn", 0, message});
}

// The NUL-terminated vector GLib wants; fails for an empty argv or an
// argument that a C string cannot carry.
[[nodiscard]] ofd::Result<std::vector<const char*>> c_argv(const std::vector<std::string>& argv) {
  if (argv.empty()) return std::unexpected(spawn_error("no program to run"));
  std::vector<const char*> out;
  out.reserve(argv.size() + 1);
  for (const std::string& a : argv) {
    // A C string ends at its first NUL, so the program would get a shortened argument.
    if (a.find('\0') != std::string::npos) {
      return std::unexpected(spawn_error("argument holds a NUL byte"));
    }
    // The pointers borrow from argv, which must stay alive and unchanged while the vector is in
    // use.
    out.push_back(a.c_str());
  }
  out.push_back(nullptr);
  return out;
}

std::string bytes_text(GBytes* b) {
  if (b == nullptr) return {};
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(b, &size));
  // GLib may return null data for empty bytes, and std::string must not be built from a null
  // pointer.
  return std::string(data == nullptr ? "" : data, size);
}

class SystemCommandRunner final : public CommandRunner {
 public:
  ofd::Result<CommandOutput> run(const std::vector<std::string>& argv) override {
    OFD_ASSIGN_OR_RETURN(std::vector<const char*> args, c_argv(argv));
    GError* raw = nullptr;
    std::unique_ptr<GSubprocess, GObjectUnref> proc(g_subprocess_newv(
        args.data(),
        static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_PIPE),
        &raw));
    if (!proc) {
      ErrorPtr err(raw);
      return std::unexpected(spawn_error(err ? err->message : "cannot start " + argv[0]));
    }
    GBytes* out_raw = nullptr;
    GBytes* err_raw = nullptr;
    // Reads both pipes together, so a program that fills one while the other is being read cannot
    // block. raw is still null here, as GLib requires of an error pointer passed in.
    const gboolean ok = g_subprocess_communicate(proc.get(), nullptr, nullptr, &out_raw, &err_raw, &raw);
    BytesPtr out(out_raw);
    BytesPtr errb(err_raw);
    if (!ok) {
      ErrorPtr err(raw);
      return std::unexpected(spawn_error(err ? err->message : "cannot read the output of " + argv[0]));
    }
    g_subprocess_wait(proc.get(), nullptr, nullptr);
    CommandOutput result;
    // The exit status may be asked for only after the wait, and only if the program exited by
    // itself.
    result.exit_code = g_subprocess_get_if_exited(proc.get()) ? g_subprocess_get_exit_status(proc.get()) : -1;
    result.out = bytes_text(out.get());
    result.err = bytes_text(errb.get());
    return result;
  }

  ofd::Status start(const std::vector<std::string>& argv) override {
    OFD_ASSIGN_OR_RETURN(std::vector<const char*> args, c_argv(argv));
    GError* raw = nullptr;
    // Without G_SPAWN_DO_NOT_REAP_CHILD GLib puts an intermediate process in
    // between, so the program never lingers as our zombie.
    const gboolean ok = g_spawn_async(nullptr, const_cast<gchar**>(args.data()), nullptr,
                                      G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &raw);
    if (!ok) {
      ErrorPtr err(raw);
      return std::unexpected(spawn_error(err ? err->message : "cannot start " + argv[0]));
    }
    // Success means only that the program was started; how it ends is not reported.
    return {};
  }
};

}  // namespace

CommandRunner& system_command_runner() {
  // Built on first use and shared by all callers, which works because the runner holds no state.
  static SystemCommandRunner runner;
  return runner;
}

}  // namespace platform
