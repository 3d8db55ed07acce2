// Times reading and writing every XML part of the real samples with its root
// record type, beside pugixml alone parsing the same bytes (the floor any
// reader built on it pays).
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <vector>

#include "ofd/model/annotation.h"
#include "ofd/model/document.h"
#include "ofd/model/package_entry.h"
#include "ofd/model/resources.h"
#include "ofd/model/page.h"
#include "ofd/model/testing/sample_parts.h"
#include "ofd/xml/ofd_xml.h"

namespace {

using ofd::testing::XmlPart;

// Filled on the first call and kept for the whole run, so later calls cost nothing. The root names
// accepted here have to match the chain in with_type: its last branch takes whatever is left as a
// PageAnnot, so a root added only here would be read as the wrong type.
const std::vector<XmlPart>& parts() {
  static const std::vector<XmlPart> all = [] {
    std::vector<XmlPart> kept;
    for (XmlPart& p : ofd::testing::sample_xml_parts("malformed")) {
      if (p.root == "OFD" || p.root == "Document" || p.root == "Res" || p.root == "Page" ||
          p.root == "Annotations" || p.root == "PageAnnot") {
        kept.push_back(std::move(p));
      }
    }
    return kept;
  }();
  return all;
}

// Size of the source XML for one pass over the parts. Parts of 2000 and 500 bytes over 10
// iterations are reported as 25000 bytes processed.
std::int64_t total_bytes() {
  std::int64_t n = 0;
  for (const XmlPart& p : parts()) n += static_cast<std::int64_t>(p.text.size());
  return n;
}

// Calls `fn` with the part's record type as a value-initialised tag.
template <class Fn>
void with_type(const XmlPart& p, Fn&& fn) {
  if (p.root == "OFD") fn(ofd::OFD{});
  else if (p.root == "Document") fn(ofd::Document{});
  else if (p.root == "Res") fn(ofd::Res{});
  else if (p.root == "Page") fn(ofd::Page{});
  else if (p.root == "Annotations") fn(ofd::Annotations{});
  else fn(ofd::PageAnnot{});
}

void BM_PugixmlParse(benchmark::State& state) {
  for (auto _ : state) {
    for (const XmlPart& p : parts()) {
      pugi::xml_document doc;
      // parse_ws_pcdata keeps text nodes made only of white space, which parse_default drops.
      // Changing the flags changes the work done, and so the floor the other times are compared
      // with.
      auto r = doc.load_buffer(p.text.data(), p.text.size(), pugi::parse_default | pugi::parse_ws_pcdata,
                               pugi::encoding_utf8);
      benchmark::DoNotOptimize(r.status);
    }
  }
  state.SetBytesProcessed(state.iterations() * total_bytes());
}
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);

void BM_ReadParts(benchmark::State& state) {
  for (auto _ : state) {
    for (const XmlPart& p : parts()) {
      // The tag passed in serves only to deduce T; its value is never read. That lets one lambda
      // cover all the record types.
      with_type(p, [&]<class T>(const T&) {
        auto r = ofd::from_ofd_xml<T>(p.text);
        benchmark::DoNotOptimize(r);
      });
    }
  }
  state.SetBytesProcessed(state.iterations() * total_bytes());
}
BENCHMARK(BM_ReadParts)->Unit(benchmark::kMillisecond);

void BM_WriteParts(benchmark::State& state) {
  struct Holder {
    std::vector<std::function<void()>> writers;
  };
  // The library may call this function several times while it settles on an iteration count. Being
  // static, the records are parsed only on the first call, and before the timed loop begins.
  static Holder holder = [] {
    Holder h;
    for (const XmlPart& p : parts()) {
      with_type(p, [&]<class T>(const T&) {
        auto r = ofd::from_ofd_xml<T>(p.text);
        if (!r) return;
        // Each writer owns its record, moved into the closure, and std::function hides the
        // differing record types behind one call. It also requires the record to be copyable. A
        // part that cannot be read gets no writer.
        h.writers.push_back([rec = std::move(*r)] {
          auto text = ofd::to_ofd_xml(rec);
          benchmark::DoNotOptimize(text);
        });
      });
    }
    return h;
  }();
  for (auto _ : state) {
    for (auto& w : holder.writers) w();
  }
  // The rate is based on the size of the source XML, as in the two benchmarks above, not on the
  // length of the text written.
  state.SetBytesProcessed(state.iterations() * total_bytes());
}
BENCHMARK(BM_WriteParts)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  parts();  // load the samples before anything is timed
  benchmark::Initialize(&argc, argv);
  // Initialize removes the flags it knows, so anything left over is reported and ends the program
  // before a run starts.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
