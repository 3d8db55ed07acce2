// ui_demo: the runtime's demonstration tree, the pointer pad and the
// measured view in the real window. The end-to-end tests drive it through
// WebDriver; `--bench [ROUNDS] [REPORT]` measures instead and exits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/desktop/demo/bench.h"
#include "ui/desktop/demo/pointer_pad.h"
#include "ui/desktop/desktop_host.h"
#include "ui/hooks.h"
#include "ui/runtime.h"
#include "ui/testing/demo_app.h"

namespace {

ui::Node DemoWindow() {
  return ui::h("div").id("demo-window").style("padding", "8px")
      .child(ui::testing::demo_app())
      .child(ui::desktop::demo::pointer_pad())
      .child(ui::desktop::demo::bench_view());
}

// A plain gradient, so the icon path of the window runs in the tests.
ui::desktop::WindowIcon demo_icon() {
  ui::desktop::WindowIcon icon;
  icon.width = 128;
  icon.height = 162;
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      icon.rgba.insert(icon.rgba.end(), {static_cast<std::uint8_t>(x * 2),
                                         static_cast<std::uint8_t>(y), 200, 255});
    }
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  const ui::desktop::LaunchOptions launch = ui::desktop::take_launch_flags(args);
  bool bench = false;
  int rounds = 50;
  std::string report;
  if (args.size() > 1 && args[1] == "--bench") {
    bench = true;
    if (args.size() > 2) rounds = std::atoi(args[2].c_str());
    if (args.size() > 3) report = args[3];
  }

  ui::desktop::WindowSettings settings;
  settings.title = "UI Demo";
  settings.maximized = true;
  settings.icon = demo_icon();
  ui::desktop::demo::BenchSignals signals;
  if (!bench) {
    // The way a program starts in the window.
    return ui::desktop::run_window(settings, launch, [&](ui::Runtime& runtime) {
      runtime.provide(signals);
      runtime.mount(ui::component(DemoWindow));
    });
  }

  // The measurement needs the host itself, to watch batches being applied.
  auto host = ui::desktop::DesktopHost::create(settings, launch);
  if (!host) {
    std::fprintf(stderr, "%s\n", host.error().c_str());
    return 1;
  }
  ui::desktop::demo::TimedHost timed(**host);
  {
    ui::Runtime runtime(timed, (*host)->loop());
    (*host)->set_receiver([&runtime](std::string_view message) { runtime.receive(message); });
    (*host)->set_file_receiver([&runtime](ui::FileDataMessage message) {
      runtime.receive(ui::PageMessage(std::move(message)));
    });
    runtime.provide(signals);
    ui::desktop::demo::start_bench(**host, timed, signals, rounds, report);
    runtime.mount(ui::component(DemoWindow));
    (*host)->run();
    (*host)->set_receiver(nullptr);
    (*host)->set_file_receiver(nullptr);
  }
  return 0;
}
