// WebWindow: the GTK 3 window with its WebKitGTK web view. It loads the
// page document, injects the bridge script at document start, passes the
// bridge's messages up as text, runs script in the page in send order,
// refuses every navigation away from the page and every new window (a web
// link the user clicks opens in the system's browser instead), keeps
// the web view's own context menu closed, lets its owner decide whether a
// close request of the user closes it and, when asked, lets WebDriver drive
// this very view.
#ifndef UI_DESKTOP_INTERNAL_WEB_WINDOW_H_
#define UI_DESKTOP_INTERNAL_WEB_WINDOW_H_

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "ui/desktop/window_settings.h"
#include "ui/protocol/messages.h"

namespace ui::desktop {

// The name the bridge posts to: window.webkit.messageHandlers.<name>.
inline constexpr const char* kMessageHandlerName = "bridge";

struct WebWindowOptions {
  // Accept a WebDriver session (the program was started with --automation).
  bool automation = false;
  // Script injected into the page before any content, top frame only.
  std::string bridge_script;
};

class WebWindow {
 public:
  using MessageHandler = std::function<void(std::string message)>;
  using FileHandler = std::function<void(FileDataMessage message)>;
  using ScriptDone = std::function<void(bool ok)>;

  // Opens the window and starts loading the page. Fails when GTK has no
  // display to open.
  [[nodiscard]] static std::expected<std::unique_ptr<WebWindow>, std::string> create(
      const WindowSettings& settings, WebWindowOptions options);
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;
  ~WebWindow();

  // Receives every message the page posts to the bridge handler.
  void set_message_handler(MessageHandler handler) { on_message_ = std::move(handler); }
  // Receives the answers to file reads whose bytes the page posts to the
  // window's own address (see file_upload.h) instead of as text.
  void set_file_handler(FileHandler handler) { on_file_ = std::move(handler); }
  // Called once when the page has loaded; scripts sent before run then.
  void set_ready_handler(std::function<void()> handler) { on_ready_ = std::move(handler); }
  // Called when the user asks to close the window (the window manager's
  // close); the window then stays open until close() is called. Without a
  // handler the window closes at once.
  void set_close_request_handler(std::function<void()> handler) {
    on_close_request_ = std::move(handler);
  }

  // Hands the JSON text `message` to the bridge's receive function (in the
  // order of the calls, held until the page has loaded). The text travels as
  // a string argument and is parsed in the page, so no data ever becomes
  // script source. `done` receives whether it ran without a JavaScript error.
  void send_to_bridge(std::string message, ScriptDone done = {});
  // Runs `code` and hands its result converted to text (JSON.stringify in
  // the page is the caller's business) or nothing on error.
  void query_script(std::string code, std::function<void(std::optional<std::string>)> done);

  // Shows the window and runs the GTK main loop until it is closed.
  void run();
  // Closes the window; run() then returns.
  void close();

  bool ready() const { return ready_; }
  GtkWindow* window() const { return GTK_WINDOW(window_); }
  WebKitWebView* view() const { return view_; }

 private:
  WebWindow() = default;

  static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
  static void on_page_request(WebKitURISchemeRequest* request, gpointer self);
  static void on_script_message(WebKitUserContentManager* manager, WebKitJavascriptResult* result,
                                gpointer self);
  static void on_automation_started(WebKitWebContext* context, WebKitAutomationSession* session,
                                    gpointer self);
  static WebKitWebView* on_create_web_view(WebKitAutomationSession* session, gpointer self);
  static void on_view_close(WebKitWebView* view, gpointer self);
  static void on_destroy(GtkWidget* widget, gpointer self);
  static gboolean on_delete(GtkWidget* widget, GdkEvent* event, gpointer self);

  struct Pending {
    std::string text;    // script source, or the bridge message
    bool message = false;
    std::function<void(std::optional<std::string>)> done;
  };
  void enqueue(Pending pending);
  void evaluate(Pending pending);

  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  WebKitWebContext* context_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  GMainLoop* loop_ = nullptr;
  bool ready_ = false;
  bool suppress_menu_ = true;
  std::deque<Pending> before_ready_;
  MessageHandler on_message_;
  FileHandler on_file_;
  std::function<void()> on_ready_;
  std::function<void()> on_close_request_;
};

}  // namespace ui::desktop

#endif  // UI_DESKTOP_INTERNAL_WEB_WINDOW_H_
