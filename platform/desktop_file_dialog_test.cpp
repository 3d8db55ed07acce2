// The GTK dialogs on a private Xvfb display. Each test runs in a child
// process of its own (GTK cannot be shut down again), answers the dialog
// from a timer inside the dialog's own loop and reports through its exit
// code.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/file_dialog.h"
#include "platform/testing/scoped_env.h"

extern char** environ;

namespace platform {
namespace {

namespace fs = std::filesystem;

// An Xvfb server on a free display, stopped with the object.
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

bool have_xvfb() { return system("command -v Xvfb >/dev/null 2>&1") == 0; }

// Calls `answer` on the open file chooser every 20 ms until it returns true.
struct Answerer {
  std::function<bool(GtkFileChooserDialog*)> answer;
  int ticks = 0;
};

gboolean on_tick(gpointer data) {
  auto* a = static_cast<Answerer*>(data);
  if (++a->ticks > 500) {
    std::fputs("no file chooser appeared\n", stderr);
    _exit(3);
  }
  GList* windows = gtk_window_list_toplevels();
  GtkFileChooserDialog* dialog = nullptr;
  for (GList* it = windows; it != nullptr; it = it->next) {
    if (GTK_IS_FILE_CHOOSER_DIALOG(it->data) && gtk_widget_get_visible(GTK_WIDGET(it->data))) {
      dialog = GTK_FILE_CHOOSER_DIALOG(it->data);
    }
  }
  g_list_free(windows);
  if (dialog == nullptr || !a->answer(dialog)) return G_SOURCE_CONTINUE;
  return G_SOURCE_REMOVE;
}

// Runs `body` with a display and a private home; exits the process with 0
// when it returns true.
[[noreturn]] void run_on_display(const std::function<bool(const fs::path&)>& body) {
  testing::TempDir home;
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

bool matches(GtkFileFilter* filter, const char* name) {
  GtkFileFilterInfo info{};
  info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
  info.display_name = name;
  return gtk_file_filter_filter(filter, &info);
}

using testing::read_all;

// The open dialog: two filters, unnamed, matching any letter case; cancelled.
bool offers_filters_in_any_case(const fs::path&) {
  bool checked = false;
  Answerer a{[&](GtkFileChooserDialog* d) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(d);
    GSList* filters = gtk_file_chooser_list_filters(chooser);
    const bool two = g_slist_length(filters) == 2;
    bool ok = two && gtk_file_chooser_get_select_multiple(chooser) &&
              gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_OPEN;
    if (two) {
      auto* ofd = GTK_FILE_FILTER(filters->data);
      auto* png = GTK_FILE_FILTER(filters->next->data);
      ok = ok && std::string(gtk_file_filter_get_name(ofd)).empty() && matches(ofd, "A.OFD") &&
           matches(ofd, "b.Ofd") && !matches(ofd, "c.pdf") && matches(png, "x.PNG") && !matches(png, "x.ofd");
    }
    g_slist_free(filters);
    checked = ok;
    if (!ok) std::fputs("filters or mode wrong\n", stderr);
    gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_CANCEL);
    return true;
  }};
  g_timeout_add(20, on_tick, &a);
  auto provider = DesktopFileDialogProvider::create();
  const auto picked = provider->pick_files(std::vector<std::string>{"ofd", "png"});
  return checked && picked.empty();
}

// The save dialog: the suggested name, then the existing file accepted with
// empty data, which must leave it as it was.
bool keeps_a_file_on_empty_data(const fs::path& home) {
  const fs::path target = home / "报告 1.ofd";
  std::ofstream(target, std::ios::binary) << "PK old package";
  bool suggested = false;
  Answerer a{[&](GtkFileChooserDialog* d) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(d);
    if (!suggested) {
      gchar* name = gtk_file_chooser_get_current_name(chooser);
      suggested = name != nullptr && std::string(name) == "报告 1.ofd" &&
                  gtk_file_chooser_get_do_overwrite_confirmation(chooser);
      g_free(name);
      if (!suggested) {
        std::fputs("suggested name wrong\n", stderr);
        gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_CANCEL);
        return true;
      }
      gtk_file_chooser_set_current_folder(chooser, home.c_str());
      gtk_file_chooser_set_current_name(chooser, "报告 1.ofd");
    }
    gchar* chosen = gtk_file_chooser_get_filename(chooser);
    const bool ready = chosen != nullptr && fs::path(chosen) == target;
    g_free(chosen);
    if (!ready) return false;
    // Accepting an existing file would ask the user to confirm first; the
    // yes is taken as given here.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, FALSE);
    gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT);
    return true;
  }};
  g_timeout_add(20, on_tick, &a);
  auto provider = DesktopFileDialogProvider::create();
  auto saved = provider->save_file("报告 1.ofd", {});
  const bool ok = suggested && saved.has_value() && saved->has_value() && **saved == target &&
                  read_all(target) == "PK old package";
  if (!ok) std::fputs("save result wrong\n", stderr);
  return ok;
}

class DesktopDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (!have_xvfb()) GTEST_SKIP() << "Xvfb is not installed";
  }
};

TEST_F(DesktopDialogTest, OpenDialogOffersOneFilterPerExtensionInAnyCase) {
  EXPECT_EXIT(run_on_display(offers_filters_in_any_case), ::testing::ExitedWithCode(0), "");
}

TEST_F(DesktopDialogTest, SaveDialogSuggestsTheNameAndKeepsAFileOnEmptyData) {
  EXPECT_EXIT(run_on_display(keeps_a_file_on_empty_data), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform
