// Time from a signal write to the edit batch produced (rendered, diffed and
// serialised to JSON, as the desktop host sends it) and to the batch applied
// to the in-memory DOM (which parses the JSON with nlohmann-json and keeps an
// edit log), for a one-attribute change beside a 1 MB page and for a 1 MB
// raw-HTML replacement.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/hooks.h"
#include "ui/testing/test_app.h"

namespace {

ui::Signal<int>* g_tick = nullptr;
const std::string* g_big = nullptr;
std::shared_ptr<const std::string> g_shared_big;

// A page-like tree: a large raw-HTML page beside an overlay whose position
// follows `tick`; only the overlay changes.
ui::Node OverlayMove() {
  auto tick = ui::use_signal(0);
  *g_tick = tick;
  return ui::h("div")
      .child(ui::h("div").cls("svg-render-layer").inner_html(g_shared_big))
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
  g_shared_big = std::make_shared<const std::string>(big);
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

// What the desktop host does with a batch before the web view: serialise it.
class SerialisingHost : public ui::Host {
 public:
  void apply(const ui::EditBatch& batch) override { bytes += ui::serialise_batch(batch).size(); }
  void read_file(const ui::ReadFileRequest&) override {}
  size_t bytes = 0;
};

// Signal write to serialised batch only (render, diff, JSON text).
void produce(benchmark::State& state, ui::Node (*fn)()) {
  const std::string big = make_page(1 << 20);
  ui::Signal<int> tick;
  g_big = &big;
  g_shared_big = std::make_shared<const std::string>(big);
  g_tick = &tick;
  ui::testing::TestLoop loop;
  SerialisingHost host;
  ui::Runtime runtime(host, loop, 1);
  runtime.mount(ui::component(fn));
  int n = 0;
  for (auto _ : state) {
    tick.set(++n);
    loop.run_until_idle();
  }
  state.counters["bytes_per_batch"] =
      static_cast<double>(host.bytes) / static_cast<double>(state.iterations() + 1);
}

void BM_OneAttributeChange_Produced(benchmark::State& state) { produce(state, OverlayMove); }
void BM_RawHtml1MBReplace_Produced(benchmark::State& state) { produce(state, PageReplace); }
void BM_OneAttributeChange_Applied(benchmark::State& state) { run(state, OverlayMove); }
void BM_RawHtml1MBReplace_Applied(benchmark::State& state) { run(state, PageReplace); }

BENCHMARK(BM_OneAttributeChange_Produced)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneAttributeChange_Applied)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawHtml1MBReplace_Produced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawHtml1MBReplace_Applied)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
