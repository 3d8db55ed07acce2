// The measurement of the demonstration program (ui_demo --bench): the time
// from a signal write to the page having applied the resulting edits, for a
// one-attribute change and for a 1 MB raw-HTML replacement.
#ifndef UI_DESKTOP_DEMO_BENCH_H_
#define UI_DESKTOP_DEMO_BENCH_H_

#include <string>

#include "ui/node.h"
#include "ui/signal.h"

namespace ui::desktop {
class DesktopHost;
}

namespace ui::desktop::demo {

// The signals the measured component reads; the program writes them.
struct BenchSignals {
  Signal<int> counter = Signal<int>::standalone(0);
  Signal<std::string> markup = Signal<std::string>::standalone("");
};

// div#bench with data-n from `counter`, div#bench-raw with `markup` as raw
// inner HTML. Needs BenchSignals as a context.
Node bench_view();

// Starts the measurement once the page has applied its first batch: `rounds`
// writes of each kind, one at a time, then prints the figures to standard
// output (and to `report_path` when not empty) and closes the window.
void start_bench(DesktopHost& host, BenchSignals signals, int rounds, std::string report_path);

}  // namespace ui::desktop::demo

#endif  // UI_DESKTOP_DEMO_BENCH_H_
