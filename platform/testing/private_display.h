// Test helpers for the native dialogs: a private Xvfb display, a child
// process to show dialogs in (GTK cannot be shut down again), and an
// answerer that plays the user from a timer inside the dialog's own loop.
#ifndef PLATFORM_TESTING_PRIVATE_DISPLAY_H_
#define PLATFORM_TESTING_PRIVATE_DISPLAY_H_

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/testing/scoped_env.h"

extern char** environ;

namespace platform::testing {

// An Xvfb server on a free display (DISPLAY is set to it), stopped with the
// object.
class XServer {
 public:
  bool start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const std::string fd_text = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", "1024x768x24",
                          "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
      pid_ = -1;
      close(fds[0]);
      return false;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 15000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return false;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
  }
  ~XServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  pid_t pid_ = -1;
};

inline bool have_xvfb() { return system("command -v Xvfb >/dev/null 2>&1") == 0; }

// Runs `body` with a display and a private home; exits the process with 0
// when it returns true (call it in a death test's child).
[[noreturn]] inline void run_on_display(const std::function<bool(const std::filesystem::path&)>& body) {
  TempDir home;
  setenv("HOME", home.path().c_str(), 1);
  setenv("XDG_DATA_HOME", (home.path() / "share").c_str(), 1);
  setenv("GSETTINGS_BACKEND", "memory", 1);
  setenv("GTK_USE_PORTAL", "0", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  setenv("GDK_BACKEND", "x11", 1);
  bool ok = false;
  {
    XServer x;
    if (!x.start()) {
      std::fputs("Xvfb did not start\n", stderr);
      std::exit(2);
    }
    ok = body(home.path());
  }
  std::exit(ok ? 0 : 1);
}

// Calls `answer` on the visible top-level window of type `type` every 20 ms
// until it returns true; exits the process with 3 when no such window has
// appeared after 10 s. Start it with answer_dialog before the dialog runs.
struct DialogAnswerer {
  GType type;
  std::function<bool(GtkWidget*)> answer;
  int ticks = 0;
};

inline gboolean dialog_answerer_tick(gpointer data) {
  auto* a = static_cast<DialogAnswerer*>(data);
  if (++a->ticks > 500) {
    std::fputs("no dialog appeared\n", stderr);
    _exit(3);
  }
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* dialog = nullptr;
  for (GList* it = windows; it != nullptr; it = it->next) {
    if (G_TYPE_CHECK_INSTANCE_TYPE(it->data, a->type) && gtk_widget_get_visible(GTK_WIDGET(it->data))) {
      dialog = GTK_WIDGET(it->data);
    }
  }
  g_list_free(windows);
  if (dialog == nullptr || !a->answer(dialog)) return G_SOURCE_CONTINUE;
  return G_SOURCE_REMOVE;
}

inline void answer_dialog(DialogAnswerer& answerer) {
  g_timeout_add(20, dialog_answerer_tick, &answerer);
}

}  // namespace platform::testing

#endif  // PLATFORM_TESTING_PRIVATE_DISPLAY_H_
