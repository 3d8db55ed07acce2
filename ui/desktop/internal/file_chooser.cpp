/*
 * Answers WebKit's file chooser request with a native GTK dialog. The signal handler holds the
 * gate, asks the page for the input's accept text and shows the dialog when the reply arrives; the
 * response handler passes the chosen paths or a cancel to WebKit, and an idle callback then cleans
 * up. Each request takes one hold and one reference, and both are given back in finish_later, so a
 * path that skips it would leave the gate shut.
 */
#include "ui/desktop/internal/file_chooser.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "ui/desktop/file_accept.h"

namespace ui::desktop {

namespace {

struct ChooserContext {
  WebWindow* window;
  DispatchGate* gate;
};

// Carries one open dialog from show_chooser to finish_later, which drops both object references
// and deletes it.
struct OpenChooser {
  DispatchGate* gate;
  WebKitFileChooserRequest* request;
  GtkFileChooserNative* dialog;
};

struct InputFacts {
  std::string accept;
};

InputFacts parse_facts(const std::optional<std::string>& text) {
  InputFacts facts;
  if (!text) return facts;
  // Bad JSON gives a discarded value instead of an exception; that is not an object, so the facts
  // stay empty.
  const auto json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return facts;
  if (auto it = json.find("accept"); it != json.end() && it->is_string()) {
    facts.accept = it->get<std::string>();
  }
  return facts;
}

gboolean finish_later(gpointer data) {
  auto* open = static_cast<OpenChooser*>(data);
  g_object_unref(open->dialog);
  g_object_unref(open->request);
  // Released outside the dialog's own signal emission, so work that waited
  // never runs with the dialog half torn down.
  open->gate->release();
  delete open;
  return G_SOURCE_REMOVE;
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* open = static_cast<OpenChooser*>(data);
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    std::vector<char*> paths;
    for (GSList* l = names; l != nullptr; l = l->next) paths.push_back(static_cast<char*>(l->data));
    // WebKit expects a null-terminated array, so a size of 1 means no path was returned and the
    // request is cancelled.
    paths.push_back(nullptr);
    if (paths.size() > 1) {
      webkit_file_chooser_request_select_files(open->request, paths.data());
    } else {
      webkit_file_chooser_request_cancel(open->request);
    }
    g_slist_free_full(names, g_free);
  } else {
    webkit_file_chooser_request_cancel(open->request);
  }
  // Disconnected first so that a further response cannot queue finish_later twice for the same
  // open, which would delete it twice.
  g_signal_handlers_disconnect_by_data(dialog, data);
  g_idle_add(finish_later, open);
}

void show_chooser(WebWindow& window, DispatchGate& gate, WebKitFileChooserRequest* request,
                  const InputFacts& facts) {
  const bool multiple = webkit_file_chooser_request_get_select_multiple(request);
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      multiple ? "Select Files" : "Select File", window.window(), GTK_FILE_CHOOSER_ACTION_OPEN,
      nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialog), multiple);
  // An accept text that yields no filter, also when the page gave no answer, falls back to the
  // MIME filter WebKit made for the request.
  if (auto filter = accept_filter(facts.accept)) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter->name.c_str());
    for (const auto& pattern : filter->patterns) gtk_file_filter_add_pattern(gtk_filter, pattern.c_str());
    for (const auto& mime : filter->mime_types) gtk_file_filter_add_mime_type(gtk_filter, mime.c_str());
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), gtk_filter);
  } else if (GtkFileFilter* from_view = webkit_file_chooser_request_get_mime_types_filter(request)) {
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), from_view);
  }
  auto* open = new OpenChooser{&gate, request, dialog};
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), open);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

gboolean on_run_file_chooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer data) {
  auto* context = static_cast<ChooserContext*>(data);
  // Keeps the request alive past this handler's return, until the user has answered the dialog.
  g_object_ref(request);
  context->gate->hold();
  // The request carries MIME types only; the extensions of `accept` are
  // asked from the page, where the bridge saw which input was clicked.
  WebWindow* window = context->window;
  DispatchGate* gate = context->gate;
  window->query_script("__uiBridge.chooser()",
                       [window, gate, request](std::optional<std::string> text) {
                         show_chooser(*window, *gate, request, parse_facts(text));
                       });
  // TRUE tells WebKit that the request is handled here, so it shows no chooser itself.
  return TRUE;
}

void free_context(gpointer data, GClosure*) { delete static_cast<ChooserContext*>(data); }

}  // namespace

// The handler keeps plain pointers to both arguments, so they must outlive the signal connection
// and any chooser still open; free_context deletes the context when the connection goes.
void attach_file_chooser(WebWindow& window, DispatchGate& gate) {
  g_signal_connect_data(window.view(), "run-file-chooser", G_CALLBACK(on_run_file_chooser),
                        new ChooserContext{&window, &gate}, free_context, GConnectFlags{});
}

}  // namespace ui::desktop
