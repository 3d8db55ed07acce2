// Time from a signal write to the edit batch produced and applied to the
// in-memory DOM (JSON serialisation and parsing included), for a
// one-attribute change and for a 1 MB raw-HTML replacement.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/hooks.h"
#include "ui/testing/test_app.h"

namespace {

ui::Signal<int>* g_tick = nullptr;
const std::string* g_big = nullptr;

// A page-like tree: a large raw-HTML page beside an overlay whose position
// follows `tick`; only the overlay changes.
ui::Node OverlayMove() {
  auto tick = ui::use_signal(0);
  *g_tick = tick;
  return ui::h("div")
      .child(ui::h("div").cls("svg-render-layer").inner_html(*g_big))
      .child(ui::h("div").cls("selection-rect").attr("data-x", std::to_string(tick.get())));
}

// The page SVG itself changes: 1 MB of new markup per write.
ui::Node PageReplace() {
  auto tick = ui::use_signal(0);
  *g_tick = tick;
  std::string page = *g_big;
  page[page.size() / 2] = static_cast<char>('a' + tick.get() % 26);
  return ui::h("div").cls("svg-render-layer").inner_html(std::move(page));
}

std::string make_page(size_t bytes) {
  std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
  while (s.size() + 64 < bytes) s += "<path d=\"M 10 10 L 200 200 L 30 40 Z\" fill=\"#3366cc\"/>";
  return s + "</svg>";
}

void run(benchmark::State& state, ui::Node (*fn)()) {
  const std::string big = make_page(1 << 20);
  ui::Signal<int> tick;
  g_big = &big;
  g_tick = &tick;
  ui::testing::TestApp app;
  app.mount(ui::component(fn));
  int n = 0;
  for (auto _ : state) {
    tick.set(++n);
    app.loop().run_until_idle();  // flush: render, diff, serialise, apply
  }
  if (!app.failures().empty()) state.SkipWithError("batch did not apply");
  state.counters["batches"] = static_cast<double>(app.host().batches().size());
}

void BM_OneAttributeChange(benchmark::State& state) { run(state, OverlayMove); }
void BM_RawHtml1MBReplace(benchmark::State& state) { run(state, PageReplace); }

BENCHMARK(BM_OneAttributeChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawHtml1MBReplace)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
