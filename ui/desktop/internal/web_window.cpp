/*
 * Sets up a GTK window around one WebKit view and turns WebKit's C callbacks into calls on the
 * owner's handlers. create() builds the context, content manager, view and window in that order,
 * then starts the load; the owner sets its handlers and calls run(). Traffic to the page passes
 * enqueue(), which holds it until the load has finished, and evaluate(), whose result returns
 * through on_evaluated or on_called. Traffic from the page arrives as script messages or, for file
 * bytes, as requests to on_page_request. Once on_destroy has cleared window_ and view_, run(),
 * close() and evaluate() do nothing.
 */
#include "ui/desktop/internal/web_window.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "ui/desktop/external_link.h"
#include "ui/desktop/internal/file_upload.h"
#include "ui/desktop/internal/window_icon.h"
#include "ui/desktop/page_document.h"
#include "ui/stage_trace.h"

namespace ui::desktop {

namespace {

constexpr const char* kPageScheme = "app";

// Only the large messages (chosen files): events are many and small.
constexpr std::size_t kTracedMessageBytes = 64 * 1024;

// The web view's own menu would offer reload, back and "inspect element",
// each of which tears the page away from the runtime.
gboolean refuse_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                             gpointer) {
  // TRUE marks the signal as handled, which keeps WebKit from showing its menu.
  return TRUE;
}

// Carries the caller's callback through WebKit's untyped user data. evaluate() allocates it, and
// the finish callback takes it into a unique_ptr and so frees it.
struct Evaluation {
  std::function<void(std::optional<std::string>)> done;
};

// Finishes a query_script() call. A script error gives nullopt, a string result its text, and a
// result of another type an empty string: code that evaluates to 42 yields "", so the page has to
// return a string itself.
void on_evaluated(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Evaluation> evaluation(static_cast<Evaluation*>(data));
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
  std::optional<std::string> text;
  if (value == nullptr) {
    std::fprintf(stderr, "page script failed: %s\n", error != nullptr ? error->message : "?");
    if (error != nullptr) g_error_free(error);
  } else {
    if (jsc_value_is_string(value)) {
      char* s = jsc_value_to_string(value);
      text = std::string(s != nullptr ? s : "");
      g_free(s);
    } else {
      text = std::string();
    }
    g_object_unref(value);
  }
  if (evaluation->done) evaluation->done(std::move(text));
}

// Finishes a send_to_bridge() call. What the bridge returned is dropped: an empty string stands
// for success and nullopt for a JavaScript error, and send_to_bridge() reduces the two to a bool.
void on_called(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Evaluation> evaluation(static_cast<Evaluation*>(data));
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source),
                                                                          result, &error);
  std::optional<std::string> text;
  if (value == nullptr) {
    std::fprintf(stderr, "page bridge failed: %s\n", error != nullptr ? error->message : "?");
    if (error != nullptr) g_error_free(error);
  } else {
    text = std::string();
    g_object_unref(value);
  }
  if (evaluation->done) evaluation->done(std::move(text));
}

}  // namespace

std::expected<std::unique_ptr<WebWindow>, std::string> WebWindow::create(
    const WindowSettings& settings, WebWindowOptions options) {
  // gtk_init_check reports a missing display, where gtk_init would end the process.
  if (!gtk_init_check(nullptr, nullptr)) {
    return std::unexpected(std::string("cannot open a display for the window"));
  }
  // The callbacks below keep this raw address. It stays valid when the unique_ptr is moved to the
  // caller, because the object itself does not move.
  std::unique_ptr<WebWindow> self(new WebWindow());
  self->suppress_menu_ = settings.suppress_context_menu;

  self->context_ = webkit_web_context_new();
  if (options.automation) {
    webkit_web_context_set_automation_allowed(self->context_, TRUE);
    g_signal_connect(self->context_, "automation-started", G_CALLBACK(on_automation_started),
                     self.get());
  }

  // The page's own address answers the bridge's file uploads; nothing else
  // is ever fetched from it.
  webkit_web_context_register_uri_scheme(self->context_, kPageScheme, on_page_request, self.get(),
                                         nullptr);

  self->content_ = webkit_user_content_manager_new();
  // The signal's detail after "::" must equal kMessageHandlerName, or the page's messages would
  // not reach on_script_message. Connecting before registering leaves no gap in which a message
  // could be lost.
  g_signal_connect(self->content_, "script-message-received::bridge",
                   G_CALLBACK(on_script_message), self.get());
  webkit_user_content_manager_register_script_message_handler(self->content_,
                                                              kMessageHandlerName);
  WebKitUserScript* script = webkit_user_script_new(
      options.bridge_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(self->content_, script);
  webkit_user_script_unref(script);
  if (settings.suppress_context_menu) {
    // The program shows its own context menu; the page still sees the event.
    WebKitUserScript* no_menu = webkit_user_script_new(
        "document.addEventListener('contextmenu', (e) => e.preventDefault(), true);",
        WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
        nullptr, nullptr);
    webkit_user_content_manager_add_script(self->content_, no_menu);
    webkit_user_script_unref(no_menu);
  }

  // The context, content manager and automation flag can be set only at construction, so they are
  // passed here and not through setters. The new view has a floating reference, which the window
  // takes over in gtk_container_add.
  self->view_ = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", self->context_, "user-content-manager",
      self->content_, "is-controlled-by-automation", options.automation ? TRUE : FALSE, nullptr));
  WebKitSettings* view_settings = webkit_web_view_get_settings(self->view_);
  webkit_settings_set_javascript_can_open_windows_automatically(view_settings, FALSE);
  webkit_settings_set_enable_developer_extras(view_settings, FALSE);
  // Bridge failures and policy violations then reach the terminal.
  webkit_settings_set_enable_write_console_messages_to_stdout(view_settings, TRUE);

  g_signal_connect(self->view_, "load-changed", G_CALLBACK(on_load_changed), self.get());
  g_signal_connect(self->view_, "decide-policy", G_CALLBACK(on_decide_policy), self.get());
  g_signal_connect(self->view_, "close", G_CALLBACK(on_view_close), self.get());
  if (settings.suppress_context_menu) {
    g_signal_connect(self->view_, "context-menu", G_CALLBACK(refuse_context_menu), nullptr);
  }

  self->window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(self->window_);
  gtk_window_set_title(window, settings.title.c_str());
  gtk_window_set_default_size(window, settings.width, settings.height);
  if (settings.icon) {
    if (GdkPixbuf* pixbuf = icon_pixbuf(*settings.icon)) {
      gtk_window_set_icon(window, pixbuf);
      // The window keeps its own reference to the icon, so the one from icon_pixbuf is released.
      g_object_unref(pixbuf);
    } else {
      std::fputs("window icon ignored: its pixels do not match its size\n", stderr);
    }
  }
  if (settings.maximized) gtk_window_maximize(window);
  gtk_container_add(GTK_CONTAINER(self->window_), GTK_WIDGET(self->view_));
  g_signal_connect(self->window_, "destroy", G_CALLBACK(on_destroy), self.get());
  g_signal_connect(self->window_, "delete-event", G_CALLBACK(on_delete), self.get());

  self->loop_ = g_main_loop_new(nullptr, FALSE);
  const std::string html = page_html();
  const std::string uri(kPageUri);
  // The load completes asynchronously in the main loop, so the owner can still set its handlers
  // after create() returns. The address given here is the one on_decide_policy lets through.
  webkit_web_view_load_html(self->view_, html.c_str(), uri.c_str());
  return self;
}

// Handlers are disconnected before the window is destroyed, so on_destroy does not run on an
// object that is being torn down. If the user closed the window earlier, window_ and view_ are
// already null and are skipped; the content manager, context and loop are still released here.
WebWindow::~WebWindow() {
  if (view_ != nullptr) g_signal_handlers_disconnect_by_data(view_, this);
  if (content_ != nullptr) {
    g_signal_handlers_disconnect_by_data(content_, this);
    g_object_unref(content_);
  }
  if (context_ != nullptr) {
    g_signal_handlers_disconnect_by_data(context_, this);
  }
  if (window_ != nullptr) {
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(window_);
  }
  if (context_ != nullptr) g_object_unref(context_);
  if (loop_ != nullptr) g_main_loop_unref(loop_);
}

void WebWindow::send_to_bridge(std::string message, ScriptDone done) {
  Pending pending{std::move(message), true, nullptr};
  if (done) {
    // Adapts the bool callback to the optional text that Pending carries. Without a callback,
    // pending.done stays empty, which on_called checks for.
    pending.done = [done = std::move(done)](std::optional<std::string> r) { done(r.has_value()); };
  }
  enqueue(std::move(pending));
}

void WebWindow::query_script(std::string code,
                             std::function<void(std::optional<std::string>)> done) {
  enqueue(Pending{std::move(code), false, std::move(done)});
}

// Bridge messages and scripts share this one queue, so a query issued after a message is also
// handed to the page after it.
void WebWindow::enqueue(Pending pending) {
  if (!ready_) {
    before_ready_.push_back(std::move(pending));
    return;
  }
  evaluate(std::move(pending));
}

// Hands one entry to WebKit and returns without waiting for the result. After the window is
// destroyed the entry is dropped and its `done` is not called.
void WebWindow::evaluate(Pending pending) {
  if (view_ == nullptr) return;
  auto* evaluation = new Evaluation{std::move(pending.done)};
  if (!pending.message) {
    webkit_web_view_evaluate_javascript(view_, pending.text.data(),
                                        static_cast<gssize>(pending.text.size()), nullptr,
                                        nullptr, nullptr, on_evaluated, evaluation);
    return;
  }
  // GVariant strings must be UTF-8; a broken sequence would otherwise drop
  // the whole batch.
  if (!g_utf8_validate(pending.text.data(), static_cast<gssize>(pending.text.size()), nullptr)) {
    gchar* valid = g_utf8_make_valid(pending.text.data(), static_cast<gssize>(pending.text.size()));
    // Invalid bytes become U+FFFD: a lone 0xFF turns into the three bytes EF BF BD, and the rest
    // of the text is kept.
    pending.text = valid;
    g_free(valid);
  }
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  // The key is the name under which kBody sees the value, so the two must match. The variant takes
  // over the g_strndup copy, and the call below consumes the finished dictionary; neither is freed
  // here.
  g_variant_dict_insert_value(&arguments, "message",
                              g_variant_new_take_string(g_strndup(pending.text.data(),
                                                                  pending.text.size())));
  // An exception from JSON.parse or receive fails the call, and on_called then reports nullopt.
  static constexpr char kBody[] = "return window.__uiBridge.receive(JSON.parse(message));";
  webkit_web_view_call_async_javascript_function(view_, kBody, -1, g_variant_dict_end(&arguments),
                                                 nullptr, nullptr, nullptr, on_called, evaluation);
}

void WebWindow::run() {
  // A window closed before run() has already quit the loop. Without this check the loop would
  // start anew, with no window left to end it.
  if (window_ == nullptr) return;
  gtk_widget_show_all(window_);
  g_main_loop_run(loop_);
}

void WebWindow::close() {
  // Destroying the window emits "destroy", and on_destroy clears window_, so a second close() does
  // nothing.
  if (window_ != nullptr) gtk_widget_destroy(window_);
}

void WebWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* self = static_cast<WebWindow*>(data);
  if (event != WEBKIT_LOAD_FINISHED || self->ready_) return;
  // From here on enqueue() passes entries straight through and on_decide_policy refuses the page's
  // own address too. The held entries go out before on_ready_ runs: with A and B waiting and C
  // sent by the ready handler, the page gets A, B, C.
  self->ready_ = true;
  while (!self->before_ready_.empty()) {
    Pending pending = std::move(self->before_ready_.front());
    self->before_ready_.pop_front();
    self->evaluate(std::move(pending));
  }
  if (self->on_ready_) self->on_ready_();
}

gboolean WebWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer data) {
  auto* self = static_cast<WebWindow*>(data);
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // FALSE leaves response decisions to WebKit. The cast below relies on this return, since only
    // the two navigation types carry a navigation decision.
    return FALSE;
  }
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* raw_uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string uri = raw_uri != nullptr ? raw_uri : "";
  // Only the first load of our own page: links, form posts, reloads, dropped
  // files and script redirects would all leave the runtime's DOM.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && !self->ready_ && uri == kPageUri) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  // The view's own navigation is refused first, whatever happens to the link afterwards. A clicked
  // link that asks for a new window takes the same path as one that would replace the page.
  webkit_policy_decision_ignore(decision);
  // A web link the user clicked (the status bar's link to the maker's site)
  // opens in the system's browser; nothing script-made and no other scheme.
  if (webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED &&
      webkit_navigation_action_is_user_gesture(action) && is_web_address(uri)) {
    GError* error = nullptr;
    if (!gtk_show_uri_on_window(self->window(), uri.c_str(), GDK_CURRENT_TIME, &error)) {
      std::fprintf(stderr, "cannot open %s: %s\n", uri.c_str(), error->message);
      g_error_free(error);
    }
  } else {
    std::fprintf(stderr, "navigation refused: %s\n", uri.c_str());
  }
  return TRUE;
}

// Answers a request to the page's scheme. A valid upload from this view is read completely, the
// request is finished with an empty reply, and the bytes go to on_file_ under the number from the
// path.
void WebWindow::on_page_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* self = static_cast<WebWindow*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  std::optional<std::uint64_t> id;
  // If one of these conditions fails, id stays empty and the request ends as "not found".
  if (webkit_uri_scheme_request_get_web_view(request) == self->view_ && uri != nullptr &&
      std::string_view(uri).starts_with(kPageUri) && method != nullptr && path != nullptr) {
    id = upload_request(method, path);
  }
  if (!id) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "nothing here");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  trace_stage("file upload arrived");
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  // The length is a hint for the buffer. A missing header gives 0, which read_upload takes as
  // unknown.
  const goffset stated = headers != nullptr ? soup_message_headers_get_content_length(headers) : 0;
  GInputStream* body = webkit_uri_scheme_request_get_http_body(request);
  std::optional<std::string> bytes = read_upload(body, stated > 0 ? static_cast<std::size_t>(stated) : 0);
  if (body != nullptr) g_object_unref(body);
  // A failed read is passed on as well, with an error text in place of the data, so the owner
  // learns the outcome for this number.
  FileDataMessage message{*id, bytes.has_value(), {}, {}};
  if (bytes) {
    message.data = std::move(*bytes);
    trace_stage("file upload read: " + std::to_string(message.data.size()) + " bytes");
  } else {
    message.error = "the file's bytes could not be read";
  }
  GInputStream* empty = g_memory_input_stream_new();
  webkit_uri_scheme_request_finish(request, empty, 0, "text/plain");
  g_object_unref(empty);
  if (self->on_file_) self->on_file_(std::move(message));
}

void WebWindow::on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                  gpointer data) {
  auto* self = static_cast<WebWindow*>(data);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  // The bridge sends strings; a value of another type is dropped.
  if (value == nullptr || !jsc_value_is_string(value)) return;
  char* text = jsc_value_to_string(value);
  std::string message(text != nullptr ? text : "");
  g_free(text);
  if (message.size() >= kTracedMessageBytes) {
    trace_stage("page message received: " + std::to_string(message.size()) + " bytes");
  }
  if (self->on_message_) self->on_message_(std::move(message));
}

void WebWindow::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                                      gpointer data) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, g_get_prgname() != nullptr ? g_get_prgname() : "app");
  webkit_application_info_set_version(info, 1, 0, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // `data` is the WebWindow, passed on so that on_create_web_view can find its view.
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

// Hands the session the existing view and creates none. WebKit requires such a view to have been
// built with is-controlled-by-automation, which create() sets from the same option.
WebKitWebView* WebWindow::on_create_web_view(WebKitAutomationSession*, gpointer data) {
  auto* self = static_cast<WebWindow*>(data);
  return self->view_;
}

// A close coming from the page destroys the window directly; on_close_request_ is not asked.
void WebWindow::on_view_close(WebKitWebView*, gpointer data) {
  static_cast<WebWindow*>(data)->close();
}

gboolean WebWindow::on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<WebWindow*>(data);
  if (!self->on_close_request_) return FALSE;  // GTK destroys the window
  // A copy: the handler may close the window, which drops nothing here but
  // must not run a handler that is being replaced.
  std::function<void()> handler = self->on_close_request_;
  handler();
  // TRUE stops GTK's default handling, which would destroy the window.
  return TRUE;
}

// The view is a child of the window and goes with it, so both pointers are cleared together.
// Quitting the loop lets run() return.
void WebWindow::on_destroy(GtkWidget*, gpointer data) {
  auto* self = static_cast<WebWindow*>(data);
  self->window_ = nullptr;
  self->view_ = nullptr;
  if (self->loop_ != nullptr) g_main_loop_quit(self->loop_);
}

}  // namespace ui::desktop
