// The measurement of the demonstration program (ui_demo --bench): the time
// from a signal write to the page having applied the resulting edits, for a
// one-attribute change and for a 1 MB raw-HTML replacement.
#ifndef UI_DESKTOP_DEMO_BENCH_H_
#define UI_DESKTOP_DEMO_BENCH_H_

#include <chrono>
#include <string>

#include "ui/host.h"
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

// Passes batches on to the desktop host and notes the times that split a
// measurement into the runtime's part (render, diff), the host's (JSON text,
// hand-off to the web view) and the page's (transfer, parse, DOM update).
class TimedHost final : public Host {
 public:
  explicit TimedHost(Host& inner) : inner_(inner) {}
  void apply(const EditBatch& batch) override;
  void read_file(const ReadFileRequest& request) override { inner_.read_file(request); }
  // When the runtime handed over the last batch, and when the host had
  // serialised it and passed it to the web view.
  std::chrono::steady_clock::time_point last_apply() const { return last_apply_; }
  std::chrono::steady_clock::time_point last_sent() const { return last_sent_; }

 private:
  Host& inner_;
  std::chrono::steady_clock::time_point last_apply_;
  std::chrono::steady_clock::time_point last_sent_;
};

// Starts the measurement once the page has applied its first batch: `rounds`
// writes of each kind, one at a time, then prints the figures to standard
// output (and to `report_path` when not empty) and closes the window. The
// runtime must send its batches through `timed`.
void start_bench(DesktopHost& host, const TimedHost& timed, BenchSignals signals, int rounds,
                 std::string report_path);

}  // namespace ui::desktop::demo

#endif  // UI_DESKTOP_DEMO_BENCH_H_
