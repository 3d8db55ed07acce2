/*
 * Creates the desktop host, connects a Runtime to it through three callbacks, hands the runtime to
 * the caller's setup, then stays in the host's run(); a failed creation prints the error and
 * returns 1.
 */
#include <cstdio>

#include "ui/close_guard.h"
#include "ui/desktop/desktop_host.h"
#include "ui/runtime.h"

namespace ui::desktop {

int run_window(const WindowSettings& settings, const LaunchOptions& launch,
               const std::function<void(Runtime&)>& setup) {
  auto host = DesktopHost::create(settings, launch);
  if (!host) {
    std::fprintf(stderr, "%s\n", host.error().c_str());
    return 1;
  }
  {
    // Lives in an inner scope, so the runtime is destroyed while the host it refers to still
    // exists.
    Runtime runtime(**host, (*host)->loop());
    (*host)->set_receiver([&runtime](std::string_view message) { runtime.receive(message); });
    (*host)->set_file_receiver(
        [&runtime](FileDataMessage message) { runtime.receive(PageMessage(std::move(message))); });
    CloseRequests close_requests;
    runtime.provide(close_requests);
    (*host)->set_close_guard([close_requests] { return close_requests.allow_close(); });
    setup(runtime);
    (*host)->run();
    (*host)->set_receiver(nullptr);
    (*host)->set_file_receiver(nullptr);
    (*host)->set_close_guard(nullptr);
  }
  return 0;
}

}  // namespace ui::desktop
