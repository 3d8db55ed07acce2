// The GTK dialogs on a private Xvfb display. Each test runs in a child
// process of its own (GTK cannot be shut down again), answers the dialog
// from a timer inside the dialog's own loop and reports through its exit
// code.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/file_dialog.h"
#include "platform/testing/private_display.h"
#include "platform/testing/scoped_env.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

bool matches(GtkFileFilter* filter, const char* name) {
  GtkFileFilterInfo info{};
  info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
  info.display_name = name;
  return gtk_file_filter_filter(filter, &info);
}

using testing::read_all;

// The open dialog: two named filters, the second with four patterns, each
// matching any letter case, opened on the first; cancelled.
bool offers_named_filters_in_any_case(const fs::path&) {
  bool checked = false;
  testing::DialogAnswerer a{GTK_TYPE_FILE_CHOOSER_DIALOG, [&](GtkWidget* d) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(d);
    GSList* filters = gtk_file_chooser_list_filters(chooser);
    const bool two = g_slist_length(filters) == 2;
    bool ok = two && gtk_file_chooser_get_select_multiple(chooser) &&
              gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_OPEN;
    if (two) {
      auto* ofd = GTK_FILE_FILTER(filters->data);
      auto* images = GTK_FILE_FILTER(filters->next->data);
      ok = ok && std::string(gtk_file_filter_get_name(ofd)) == "OFD 文件" &&
           std::string(gtk_file_filter_get_name(images)) == "图片文件" &&
           gtk_file_chooser_get_filter(chooser) == ofd && matches(ofd, "A.OFD") &&
           matches(ofd, "b.Ofd") && !matches(ofd, "c.pdf");
      for (const char* name : {"x.PNG", "x.jpg", "x.JpEg", "x.GIF"}) ok = ok && matches(images, name);
      ok = ok && !matches(images, "x.ofd") && !matches(images, "x.bmp");
    }
    g_slist_free(filters);
    checked = ok;
    if (!ok) std::fputs("filters or mode wrong\n", stderr);
    gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_CANCEL);
    return true;
  }};
  testing::answer_dialog(a);
  auto provider = DesktopFileDialogProvider::create();
  const auto picked = provider->pick_files(
      {{"OFD 文件", {"ofd"}}, {"图片文件", {"png", "jpg", "jpeg", "gif"}}});
  return checked && picked.empty();
}

// The save dialog: the suggested name and the filter, then the existing
// file accepted with empty data, which must leave it as it was.
bool keeps_a_file_on_empty_data(const fs::path& home) {
  const fs::path target = home / "报告 1.ofd";
  std::ofstream(target, std::ios::binary) << "PK old package";
  bool suggested = false;
  testing::DialogAnswerer a{GTK_TYPE_FILE_CHOOSER_DIALOG, [&](GtkWidget* d) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(d);
    if (!suggested) {
      gchar* name = gtk_file_chooser_get_current_name(chooser);
      GtkFileFilter* filter = gtk_file_chooser_get_filter(chooser);
      suggested = name != nullptr && std::string(name) == "报告 1.ofd" &&
                  gtk_file_chooser_get_do_overwrite_confirmation(chooser) && filter != nullptr &&
                  std::string(gtk_file_filter_get_name(filter)) == "OFD 文件" &&
                  matches(filter, "old.OFD") && !matches(filter, "x.png");
      g_free(name);
      if (!suggested) {
        std::fputs("suggested name or filter wrong\n", stderr);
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
  testing::answer_dialog(a);
  auto provider = DesktopFileDialogProvider::create();
  auto saved = provider->save_file("报告 1.ofd", {}, {{"OFD 文件", {"ofd"}}});
  const bool ok = suggested && saved.has_value() && saved->has_value() && **saved == target &&
                  read_all(target) == "PK old package";
  if (!ok) std::fputs("save result wrong\n", stderr);
  return ok;
}

class DesktopDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (!testing::have_xvfb()) GTEST_SKIP() << "Xvfb is not installed";
  }
};

TEST_F(DesktopDialogTest, OpenDialogOffersNamedFiltersInAnyCase) {
  EXPECT_EXIT(testing::run_on_display(offers_named_filters_in_any_case), ::testing::ExitedWithCode(0), "");
}

TEST_F(DesktopDialogTest, SaveDialogSuggestsTheNameAndKeepsAFileOnEmptyData) {
  EXPECT_EXIT(testing::run_on_display(keeps_a_file_on_empty_data), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform
