// make_big_ofd SAMPLE.ofd N OUT.ofd [--break-page K] [--big-entries K MIB]
//
// Writes OUT.ofd: the sample with its pages repeated N times (N = 1 gives
// the sample's own pages). Every repeated page gets a content part of its
// own (a copy of the original part's bytes) and a page reference after the
// sample's own; every other entry (resources, fonts, images, annotations) is
// kept once, as it is. The large documents the benchmarks time are made
// this way from the 12-page sample.
//
// With --break-page K the content part of page K (1-based) is replaced by
// bytes that are not XML: a large document with one damaged page.
//
// With --big-entries K MIB the package also holds K entries of MIB MiB each
// (Attachs/big_<i>.bin beside the document root, lines of text that
// deflate about a thousandfold): a small file with entries far larger than
// itself, for measuring what saving holds in memory.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "bench/sample_files.h"
#include "ofd/model/document.h"
#include "ofd/model/package_entry.h"
#include "ofd/package/package_path.h"
#include "ofd/package/zip_reader.h"
#include "ofd/package/zip_writer.h"
#include "ofd/xml/ofd_xml.h"

namespace {

int fail(const std::string& text) {
  std::fprintf(stderr, "make_big_ofd: %s\n", text.c_str());
  return 1;
}

std::string text_of(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return fail("usage: make_big_ofd SAMPLE.ofd N OUT.ofd [--break-page K] [--big-entries K MIB]");
  std::size_t repeats = 0;
  const std::string_view n_text = argv[2];
  if (std::from_chars(n_text.data(), n_text.data() + n_text.size(), repeats).ec != std::errc() || repeats == 0) {
    return fail("N must be a positive number");
  }
  auto number = [](std::string_view text) {
    std::size_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  };
  std::size_t break_page = 0;
  std::size_t big_entries = 0;
  std::size_t big_mib = 0;
  for (int i = 4; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--break-page" && i + 1 < argc) {
      break_page = number(argv[++i]);
    } else if (arg == "--big-entries" && i + 2 < argc) {
      big_entries = number(argv[++i]);
      big_mib = number(argv[++i]);
    } else {
      return fail("unknown option " + std::string(arg));
    }
  }

  auto entries = ofd::read_zip_entries(bench::read_file(argv[1]));
  if (!entries) return fail(entries.error().display());
  std::string root;
  for (const auto& e : *entries) {
    if (!e.name.ends_with("OFD.xml")) continue;
    const std::size_t sep = e.name.find_last_of('/');
    root = sep == std::string::npos ? "" : e.name.substr(0, sep + 1);
    break;
  }
  auto find = [&](const std::string& name) -> ofd::ZipEntry* {
    const std::string wanted = ofd::normalize_path(root + name);
    for (auto& e : *entries) {
      if (ofd::normalize_path(e.name) == wanted) return &e;
    }
    return nullptr;
  };

  ofd::ZipEntry* entry_part = find("OFD.xml");
  if (!entry_part) return fail("no OFD.xml");
  auto ofd_record = ofd::from_ofd_xml<ofd::OFD>(text_of(entry_part->data));
  if (!ofd_record) return fail(ofd_record.error().display());
  const std::string doc_root = ofd_record->doc_body.doc_root.value;
  ofd::ZipEntry* root_part = find(doc_root);
  if (!root_part) return fail("no document root part " + doc_root);
  auto document = ofd::from_ofd_xml<ofd::Document>(text_of(root_part->data));
  if (!document) return fail(document.error().display());
  const std::size_t sep = doc_root.find_last_of("/\\");
  const std::string base = ofd::base_dir_of(sep == std::string::npos ? "" : doc_root.substr(0, sep));

  const std::vector<ofd::PageRef> originals = document->pages.page;
  ofd::ZipEntries added;
  for (std::size_t r = 1; r < repeats; ++r) {
    for (std::size_t k = 0; k < originals.size(); ++k) {
      const ofd::ZipEntry* part = find(base + originals[k].base_loc);
      if (!part) return fail("no content part for page " + originals[k].base_loc);
      ofd::PageRef ref;
      ref.id = fmt::format("R{}_{}", r, originals[k].id);
      ref.base_loc = fmt::format("Pages/Repeat_{}_{}/Content.xml", r, k);
      document->pages.page.push_back(ref);
      added.push_back({root + base + ref.base_loc, part->data});
    }
  }
  if (break_page > 0 && break_page <= document->pages.page.size()) {
    const std::string name = ofd::normalize_path(root + base + document->pages.page[break_page - 1].base_loc);
    const std::string broken = "<ofd:Page xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:Area>broken";
    bool replaced = false;
    for (auto* list : {&*entries, &added}) {
      for (auto& e : *list) {
        if (ofd::normalize_path(e.name) == name) {
          e.data.assign(broken.begin(), broken.end());
          replaced = true;
        }
      }
    }
    if (!replaced) return fail("no content part for page " + std::to_string(break_page));
  }
  auto root_text = ofd::to_ofd_xml(*document);
  if (!root_text) return fail(root_text.error().display());
  root_part->data.assign(root_text->begin(), root_text->end());
  for (auto& e : added) entries->push_back(std::move(e));

  // The big entries are made one at a time, as the writer reaches them.
  std::vector<ofd::ZipEntrySource> sources;
  for (const auto& e : *entries) sources.push_back({e.name, e.data, {}, nullptr, 0});
  for (std::size_t i = 0; i < big_entries; ++i) {
    auto make = [i, bytes = big_mib << 20]() -> ofd::Result<std::vector<std::uint8_t>> {
      const std::string line = fmt::format("attachment {} of a document made to measure saving\n", i);
      std::vector<std::uint8_t> data(bytes);
      for (std::size_t at = 0; at < bytes; ++at) data[at] = static_cast<std::uint8_t>(line[at % line.size()]);
      return data;
    };
    sources.push_back({root + base + fmt::format("Attachs/big_{}.bin", i), {}, make, nullptr, 0});
  }
  auto written = ofd::write_zip_entries(argv[3], sources);
  if (!written) return fail(written.error().display());
  std::printf("make_big_ofd: %zu pages, %zu entries -> %s\n", document->pages.page.size(), sources.size(), argv[3]);
  return 0;
}
