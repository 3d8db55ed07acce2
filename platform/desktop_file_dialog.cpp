// GTK side of DesktopFileDialogProvider: GtkFileChooserNative, so that a
// desktop portal serves the dialog where there is one.
#include <gtk/gtk.h>

#include <cstdio>
#include <memory>

#include "platform/file_dialog.h"

namespace platform {
namespace {

// gtk_file_chooser_native_new gives its caller a full reference, and the object is a plain GObject
// rather than a widget, so g_object_unref is the matching release.
struct DialogUnref {
  void operator()(GtkFileChooserNative* d) const { g_object_unref(d); }
};
using DialogPtr = std::unique_ptr<GtkFileChooserNative, DialogUnref>;

// GTK is normally set up by the window already; a display that appears
// later is picked up on the next call.
bool gtk_ready() {
  // Only success is remembered. While there is no display, each call tries gtk_init_check again
  // and prints the message again.
  static bool ready = false;
  if (!ready) ready = gtk_init_check(nullptr, nullptr);
  if (!ready) std::fputs("File dialog unavailable: no display\n", stderr);
  return ready;
}

// The first filter added is the one the dialog opens on.
void add_filters(GtkFileChooser* chooser, const FileFilters& filters) {
  for (const FileFilter& f : filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.name.c_str());
    // A file passes the filter when one of its patterns matches, so the extensions of one entry
    // add up to a single choice in the type list.
    for (const std::string& ext : f.extensions) {
      gtk_file_filter_add_pattern(filter, filter_pattern(ext).c_str());
    }
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
}

DialogPtr open_dialog(const FileFilters& filters, bool several) {
  // The nulls stand for the title, the parent window and the two button labels; the toolkit then
  // uses its default button texts.
  DialogPtr dialog(gtk_file_chooser_native_new(nullptr, nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
  gtk_file_chooser_set_select_multiple(chooser, several);
  add_filters(chooser, filters);
  return dialog;
}

std::vector<FileRecord> run_open(const FileFilters& filters, bool several) {
  std::vector<FileRecord> records;
  if (!gtk_ready()) return records;
  DialogPtr dialog = open_dialog(filters, several);
  // This runs a nested main loop until the dialog is answered, so other event sources keep firing
  // meanwhile. A response other than ACCEPT counts as a cancel.
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog.get())) != GTK_RESPONSE_ACCEPT) return records;
  // The caller owns both the list and its strings. The path built from each string copies the
  // bytes, so g_slist_free_full can release everything afterwards.
  GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog.get()));
  for (GSList* it = names; it != nullptr; it = it->next) {
    records.push_back(file_record(std::filesystem::path(static_cast<const char*>(it->data))));
  }
  g_slist_free_full(names, g_free);
  return records;
}

}  // namespace

std::unique_ptr<FileDialogProvider> DesktopFileDialogProvider::create() {
  return std::make_unique<DesktopFileDialogProvider>();
}

std::optional<FileRecord> DesktopFileDialogProvider::pick_file(const FileFilters& filters) {
  auto records = run_open(filters, false);
  // With multiple selection off there is at most one record. An empty vector means a cancel or no
  // display, and the caller cannot tell which.
  if (records.empty()) return std::nullopt;
  return std::move(records.front());
}

std::vector<FileRecord> DesktopFileDialogProvider::pick_files(const FileFilters& filters) {
  return run_open(filters, true);
}

ofd::Result<std::optional<std::filesystem::path>> DesktopFileDialogProvider::save_file(
    std::string_view file_name, std::span<const std::uint8_t> data, const FileFilters& filters) {
  if (!gtk_ready()) return std::optional<std::filesystem::path>();
  DialogPtr dialog(gtk_file_chooser_native_new(nullptr, nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
  // write_chosen_file replaces existing content without asking, so the question has to be put to
  // the user inside the dialog, before ACCEPT comes back.
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  add_filters(chooser, filters);
  // A string_view need not end in a null byte, which GTK requires; the temporary string lives
  // until the call returns.
  gtk_file_chooser_set_current_name(chooser, std::string(file_name).c_str());
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog.get())) != GTK_RESPONSE_ACCEPT) {
    return std::optional<std::filesystem::path>();
  }
  gchar* chosen = gtk_file_chooser_get_filename(chooser);
  if (chosen == nullptr) return std::optional<std::filesystem::path>();
  std::filesystem::path path(chosen);
  // The path has its own copy by now. Freeing comes before the write because the macro below can
  // return early.
  g_free(chosen);
  OFD_ASSIGN_OR_RETURN(std::filesystem::path written, write_chosen_file(path, data));
  return std::optional<std::filesystem::path>(std::move(written));
}

}  // namespace platform
