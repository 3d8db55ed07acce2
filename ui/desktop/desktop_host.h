// DesktopHost: shows a component tree in a GTK window with a WebKitGTK web
// view. It is the runtime's Host (each edit batch goes to the page bridge as
// one JSON string argument, in order, and is parsed there, never pasted into
// script source; file reads are asked of the page the same way) and owns its
// EventLoop (GLib). Page messages and loop wake-ups reach the runtime one at
// a time through a DispatchGate, which also holds them while a native modal
// dialog is open.
//
// Starting a program in the window:
//
//   int main(int argc, char** argv) {
//     std::vector<std::string> args(argv, argv + argc);
//     ui::desktop::LaunchOptions launch = ui::desktop::take_launch_flags(args);
//     ui::desktop::WindowSettings window{.title = "My Program", .maximized = true};
//     return ui::desktop::run_window(window, launch, [&](ui::Runtime& rt) {
//       rt.provide(MyProps{args});
//       rt.mount(ui::component(MyRoot));
//     });
//   }
#ifndef UI_DESKTOP_DESKTOP_HOST_H_
#define UI_DESKTOP_DESKTOP_HOST_H_

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/desktop/dispatch_gate.h"
#include "ui/desktop/window_settings.h"
#include "ui/host.h"

namespace ui {
class Runtime;
}

namespace ui::desktop {

class GlibLoop;
class WebWindow;

struct LaunchOptions {
  // Accept a WebDriver session (WebKitWebDriver starts the program with
  // --automation) and let it drive this window's web view.
  bool automation = false;
};

// Removes the arguments meant for the host ("--automation") from `args`,
// keeping the order of the others, and returns what they asked for.
LaunchOptions take_launch_flags(std::vector<std::string>& args);

class DesktopHost final : public Host {
 public:
  // Opens the window and starts loading the page; fails when there is no
  // display to open it on.
  [[nodiscard]] static std::expected<std::unique_ptr<DesktopHost>, std::string> create(
      const WindowSettings& settings, const LaunchOptions& launch);
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;
  ~DesktopHost() override;

  EventLoop& loop();
  DispatchGate& gate() { return gate_; }

  // Receives every message of the page (JSON text), on the UI thread,
  // through the gate.
  void set_receiver(std::function<void(std::string_view message)> receiver);
  // Receives the answers to file reads that come with the file's bytes
  // rather than as text, on the UI thread, through the gate. Without it they
  // reach the receiver above as file_data text.
  void set_file_receiver(std::function<void(FileDataMessage message)> receiver);
  // Called once the page has applied batch `seq`; measurements use it.
  void set_batch_observer(std::function<void(std::uint64_t seq)> observer);
  // Asked, on the UI thread and through the gate, whenever the user asks to
  // close the window; the window closes only when it returns true. Without
  // one the window closes at once.
  void set_close_guard(std::function<bool()> guard);

  void apply(const EditBatch& batch) override;
  void read_file(const ReadFileRequest& request) override;

  // Shows the window and runs the GTK main loop until the window closes.
  void run();
  void close();

 private:
  DesktopHost() = default;

  DispatchGate gate_;
  std::unique_ptr<GlibLoop> loop_;
  std::unique_ptr<WebWindow> window_;
  std::shared_ptr<std::function<void(std::string_view)>> receiver_;
  std::shared_ptr<std::function<void(FileDataMessage)>> file_receiver_;
  std::shared_ptr<std::function<void(std::uint64_t)>> observer_;
  std::shared_ptr<std::function<bool()>> close_guard_;
};

// Opens the window, builds a Runtime over it (providing a CloseRequests
// context that the window asks before it closes, close_guard.h), lets
// `setup` provide the root contexts and mount the root component, and runs
// until the window closes.
// Returns the process exit status: 0, or 1 (with a line on standard error)
// when the window cannot be opened.
int run_window(const WindowSettings& settings, const LaunchOptions& launch,
               const std::function<void(Runtime&)>& setup);

}  // namespace ui::desktop

#endif  // UI_DESKTOP_DESKTOP_HOST_H_
