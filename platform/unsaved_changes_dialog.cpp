// GTK side of the unsaved-changes question: a GtkMessageDialog.
#include "platform/unsaved_changes_dialog.h"

#include <gtk/gtk.h>

#include <cstdio>

namespace platform {
namespace {

// The response of the discard button; GTK's own ids are negative.
constexpr int kDiscardResponse = 1;

// The program's window the dialog belongs to: the active one, else the
// first one shown (the dialog is modal to it and placed over it).
GtkWindow* owner_window() {
  GList* windows = gtk_window_list_toplevels();
  GtkWindow* owner = nullptr;
  for (GList* it = windows; it != nullptr; it = it->next) {
    GtkWindow* window = GTK_WINDOW(it->data);
    if (!gtk_widget_get_visible(GTK_WIDGET(window))) continue;
    if (gtk_window_is_active(window)) {
      owner = window;
      break;
    }
    if (owner == nullptr) owner = window;
  }
  g_list_free(windows);
  return owner;
}

}  // namespace

UnsavedChangesChoice ask_unsaved_changes(const UnsavedChangesTexts& texts) {
  static bool ready = false;
  if (!ready) ready = gtk_init_check(nullptr, nullptr);
  if (!ready) {
    std::fputs("Unsaved changes dialog unavailable: no display\n", stderr);
    return UnsavedChangesChoice::kCancel;
  }
  GtkWidget* dialog = gtk_message_dialog_new(owner_window(), GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                                             GTK_BUTTONS_NONE, "%s", texts.question.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), texts.title.c_str());
  gtk_dialog_add_button(GTK_DIALOG(dialog), texts.discard.c_str(), kDiscardResponse);
  gtk_dialog_add_button(GTK_DIALOG(dialog), texts.cancel.c_str(), GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(dialog), texts.save.c_str(), GTK_RESPONSE_ACCEPT);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  const int response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  if (response == GTK_RESPONSE_ACCEPT) return UnsavedChangesChoice::kSave;
  if (response == kDiscardResponse) return UnsavedChangesChoice::kDiscard;
  return UnsavedChangesChoice::kCancel;
}

}  // namespace platform
