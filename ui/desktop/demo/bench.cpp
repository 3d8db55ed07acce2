/*
 * Measures the time from a signal write to its batch being applied. The host's batch observer
 * drives a chain: on_applied() records the write that just landed, then next() posts another or
 * finishes. One counter, `done`, runs through both series, attribute writes first. start_bench()
 * must come before the first batch is applied, as that report starts the chain.
 */
#include "ui/desktop/demo/bench.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "ui/desktop/desktop_host.h"
#include "ui/hooks.h"

namespace ui::desktop::demo {
namespace {

using Clock = std::chrono::steady_clock;

Node BenchView() {
  auto& signals = use_context<BenchSignals>();
  return h("div").id("bench-area")
      .child(h("div").id("bench").attr("data-n", std::to_string(signals.counter.get())))
      .child(h("div").id("bench-raw").style("height", "40px").style("overflow", "hidden")
                 .inner_html(signals.markup.get()));
}

// About 1 MB of SVG; `variant` changes every element so the whole text differs.
std::string big_markup(int variant) {
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"40\">";
  // The size is tested before each rectangle, so the text ends slightly above 1,000,000 bytes.
  // Rows hold 400 rectangles: i = 805 gives x 5, y 2.
  for (int i = 0; svg.size() < 1'000'000; ++i) {
    svg += fmt::format(
        "<rect x=\"{}\" y=\"{}\" width=\"3\" height=\"3\" fill=\"#{:06x}\" data-v=\"{}\"/>",
        i % 400, (i / 400) % 40, (i * 2654435761u + variant) & 0xffffff, variant);
  }
  svg += "</svg>";
  return svg;
}

// Sorts its own copy, so the series keeps its order. `v` must not be empty; for an even count the
// upper middle is taken, index 25 of 50.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The three parts of one sample add up to its total, but their medians are taken separately and
// need not.
struct Series {
  std::vector<double> total, runtime, host, page;
  std::string summary(const char* name) const {
    const auto [lo, hi] = std::minmax_element(total.begin(), total.end());
    return fmt::format(
        "{}: n={} median={:.3f} ms (runtime {:.3f} ms, host {:.3f} ms, page {:.3f} ms) "
        "min={:.3f} ms max={:.3f} ms",
        name, total.size(), median(total), median(runtime), median(host), median(page), *lo,
        *hi);
  }
};

struct Bench : std::enable_shared_from_this<Bench> {
  DesktopHost* host = nullptr;
  const TimedHost* timed = nullptr;
  BenchSignals signals;
  int rounds = 0;
  std::string report_path;
  std::string markups[2];
  Series attr, raw;
  int done = 0;  // writes measured so far, attribute ones first
  bool started = false;
  Clock::time_point t0;

  void on_applied() {
    if (!started) {
      // The first batch is the mounted tree, not a measured write. Building both texts here keeps
      // that work out of the timings.
      started = true;
      markups[0] = big_markup(0);
      markups[1] = big_markup(1);
      next();
      return;
    }
    const auto now = Clock::now();
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    Series& series = done < rounds ? attr : raw;
    series.total.push_back(ms(now - t0));
    series.runtime.push_back(ms(timed->last_apply() - t0));
    series.host.push_back(ms(timed->last_sent() - timed->last_apply()));
    series.page.push_back(ms(now - timed->last_sent()));
    ++done;
    next();
  }

  // Each write waits for the previous batch to be applied, then is posted
  // as its own loop task, as a handler's write would be.
  void next() {
    if (done == 2 * rounds) {
      finish();
      return;
    }
    std::weak_ptr<Bench> weak = weak_from_this();
    host->loop().post([weak] {
      auto self = weak.lock();
      if (!self) return;
      self->t0 = Clock::now();
      if (self->done < self->rounds) {
        self->signals.counter.set(self->done + 1);
      } else {
        // The texts alternate, so each write differs from the one before: with 50 rounds, done =
        // 50 sends markups[0] and 51 sends markups[1].
        self->signals.markup.set(self->markups[self->done % 2]);
      }
    });
  }

  void finish() {
    const std::string report = attr.summary("one-attribute change") + "\n" +
                               raw.summary("1 MB raw-HTML replacement") + "\n";
    std::fputs(report.c_str(), stdout);
    std::fflush(stdout);
    if (!report_path.empty()) {
      std::error_code ignored;
      std::filesystem::create_directories(std::filesystem::path(report_path).parent_path(), ignored);
      std::ofstream(report_path) << report;
    }
    // This drops the host's reference to the Bench; the observer copy that DesktopHost::apply() is
    // running keeps it alive for close().
    host->set_batch_observer(nullptr);
    host->close();
  }
};

}  // namespace

Node bench_view() { return component(BenchView); }

void TimedHost::apply(const EditBatch& batch) {
  last_apply_ = Clock::now();
  inner_.apply(batch);
  last_sent_ = Clock::now();
}

void start_bench(DesktopHost& host, const TimedHost& timed, BenchSignals signals, int rounds,
                 std::string report_path) {
  auto bench = std::make_shared<Bench>();
  bench->host = &host;
  bench->timed = &timed;
  bench->signals = std::move(signals);
  // At least one round, because median() and the minimum and maximum in summary() need a non-empty
  // series.
  bench->rounds = std::max(1, rounds);
  bench->report_path = std::move(report_path);
  host.set_batch_observer([bench](std::uint64_t) { bench->on_applied(); });
}

}  // namespace ui::desktop::demo
