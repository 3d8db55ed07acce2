// The thumbnail sidebar with a 10,008-page document (the 12-page sample
// repeated 834 times): the time from a change to its edits serialised as
// the desktop host sends them (render, diff, JSON), for the first render,
// a scroll that moves the thumbnails near the view by one screen, a page
// drawn by a worker being stored, and the current page changing.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <optional>
#include <string>

#include "app/components/sidebar/sidebar.h"
#include "app/state/app_state.h"
#include "ui/hooks.h"
#include "ui/protocol/messages.h"
#include "ui/runtime.h"
#include "ui/testing/test_dom.h"
#include "ui/testing/test_loop.h"

namespace {

constexpr std::size_t kPages = 10008;
// A page's markup: about the size of the sample's pages.
const std::string kPageSvg = [] {
  std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 210 297\">";
  while (s.size() < 16 * 1024) s += "<path d=\"M 10 10 L 200 200 L 30 40 Z\" fill=\"#3366cc\"/>";
  return s + "</svg>";
}();

struct HostProps {
  app::AppState state;
  bool operator==(const HostProps&) const { return true; }
};

ui::Node WithState(const HostProps& p) {
  ui::provide_context<app::AppState>(p.state);
  return ui::component(app::Sidebar);
}

// Serialises every batch; applies it to an in-memory DOM only while
// `apply` is set (the set-up, to learn the list's node id).
class SerialisingHost : public ui::Host {
 public:
  void apply(const ui::EditBatch& batch) override {
    std::string json = ui::serialise_batch(batch);
    bytes += json.size();
    if (applying) dom.apply_json(json);
  }
  void read_file(const ui::ReadFileRequest&) override {}
  ui::testing::TestDom dom;
  bool applying = true;
  std::size_t bytes = 0;
};

// A document of kPages pages, the first `drawn` of them drawn.
app::AppState big_document(std::size_t drawn) {
  app::AppState state = app::AppState::create_standalone();
  state.doc_state.update([&](app::DocState& d) {
    for (std::size_t i = 0; i < kPages; ++i) {
      app::RenderedPage p;
      p.id = "page" + std::to_string(i + 1);
      p.index = i;
      p.width = 210;
      p.height = 297;
      if (i < drawn) p.content = kPageSvg;
      d.pages.push_back(std::move(p));
    }
    d.page_count = kPages;
  });
  return state;
}

struct Mounted {
  explicit Mounted(const app::AppState& s) : state(s), runtime(host, loop, 1) {
    runtime.mount(ui::component(WithState, HostProps{state}));
    loop.run_until_idle();
    list = host.dom.find_class("thumbnail-list").at(0);
    host.applying = false;
  }
  // The list reports a scroll to `top` (216 px slots under 900 px).
  void scroll(double top) {
    ui::EventMessage m;
    m.event = "scroll";
    m.target = list;
    m.listeners = {list};
    m.data.scroll_top = top;
    m.data.client_height = 900;
    m.data.scroll_height = 216.0 * kPages;
    runtime.receive(ui::serialise_event_message(m));
    loop.run_until_idle();
  }
  app::AppState state;
  ui::testing::TestLoop loop;
  SerialisingHost host;
  ui::Runtime runtime;
  ui::NodeId list = 0;
};

void BM_SidebarFirstRender(benchmark::State& st) {
  for (auto _ : st) {
    st.PauseTiming();
    {
      app::AppState state = big_document(kPages);
      ui::testing::TestLoop loop;
      SerialisingHost host;
      host.applying = false;
      ui::Runtime runtime(host, loop, 1);
      st.ResumeTiming();
      runtime.mount(ui::component(WithState, HostProps{state}));
      loop.run_until_idle();
      st.PauseTiming();
      st.counters["bytes"] = static_cast<double>(host.bytes);
    }
    st.ResumeTiming();
  }
}

void BM_SidebarScrollOneScreen(benchmark::State& st) {
  Mounted m(big_document(kPages));
  double top = 5000 * 216.0;
  for (auto _ : st) {
    top += 900;
    m.scroll(top);
  }
  st.counters["bytes_per_scroll"] =
      static_cast<double>(m.host.bytes) / static_cast<double>(st.iterations());
}

void BM_SidebarPageStored(benchmark::State& st) {
  Mounted m(big_document(1));
  std::size_t next = 1;
  for (auto _ : st) {
    // What storing a page drawn by a worker does: one page gets its markup.
    m.state.doc_state.update([&](app::DocState& d) { d.pages[next % 9].content = kPageSvg; });
    m.loop.run_until_idle();
    st.PauseTiming();
    m.state.doc_state.update([&](app::DocState& d) { d.pages[next % 9].content.reset(); });
    m.loop.run_until_idle();
    ++next;
    st.ResumeTiming();
  }
}

void BM_SidebarCurrentPage(benchmark::State& st) {
  Mounted m(big_document(kPages));
  std::uint64_t page = 0;
  for (auto _ : st) {
    page = (page + 1) % 9;
    m.state.doc_state.update([&](app::DocState& d) { d.current_page = page; });
    m.loop.run_until_idle();
  }
}

BENCHMARK(BM_SidebarFirstRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SidebarScrollOneScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SidebarPageStored)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SidebarCurrentPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
