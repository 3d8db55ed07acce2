// tarvo-editor: starts the editor's main window with the root component.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/shell/app.h"
#include "app/shell/main_window.h"
#include "ui/desktop/desktop_host.h"
#include "ui/runtime.h"

namespace {

bool has_display() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

int main(int argc, char** argv) {
  // Arguments stay the bytes the system gave us: a file name need not be
  // valid UTF-8 to be opened.
  std::vector<std::string> args(argv, argv + argc);
  ui::desktop::LaunchOptions launch = ui::desktop::take_launch_flags(args);

  auto icon = app::decode_window_icon(app::embedded_icon_png());
  if (!icon) {
    std::fprintf(stderr, "%s\n", icon.error().c_str());
    return EXIT_FAILURE;
  }
  if (!has_display()) {
    std::fprintf(stderr,
                 "tarvo-editor: no display to show the window on (neither DISPLAY nor "
                 "WAYLAND_DISPLAY is set). Start it from a desktop session, or under "
                 "Xvfb for tests.\n");
    return EXIT_FAILURE;
  }

  ui::desktop::WindowSettings settings = app::main_window_settings(std::move(*icon));
  return ui::desktop::run_window(settings, launch, [&args](ui::Runtime& runtime) {
    runtime.provide(app::AppProps{args});
    runtime.mount(ui::component(app::App));
  });
}
