#include "ofd/document/unit_ids.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <limits>
#include <mutex>
#include <span>
#include <thread>
#include <variant>
#include <vector>

#include "ofd/xml/id_attributes.h"

namespace ofd {
namespace {

constexpr std::uint32_t kLastId = std::numeric_limits<std::uint32_t>::max();
// What telling an XML part from a binary file needs of an entry.
constexpr std::size_t kSniffBytes = 64;
// Counting the identifiers of a large package goes on this many threads at
// most, each with at least this many entries.
constexpr std::size_t kMaxThreads = 4;
constexpr std::size_t kEntriesPerThread = 64;

std::uint32_t numeric_id(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} && end == text.data() + text.size() ? value : 0;
}

bool is_xml_name(std::string_view name) {
  if (name.size() < 4) return false;
  std::string_view tail = name.substr(name.size() - 4);
  return tail[0] == '.' && (tail[1] | 0x20) == 'x' && (tail[2] | 0x20) == 'm' && (tail[3] | 0x20) == 'l';
}

// Whether bytes begin as XML does: "<" after a byte-order mark and white
// space. Images, fonts and signatures never do.
bool begins_as_xml(std::span<const std::uint8_t> head) {
  std::size_t i = 0;
  if (head.size() >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) i = 3;
  while (i < head.size() && (head[i] == ' ' || head[i] == '\t' || head[i] == '\n' || head[i] == '\r')) ++i;
  return i < head.size() && head[i] == '<';
}

template <class Visit>
void visit_ids_in(std::span<const ContentObject> objects, const Visit& visit) {
  for (const ContentObject& object : objects) {
    visit(numeric_id(object.id()));
    if (const auto* composite = object.get_if<CompositeObject>()) visit_ids_in(composite->objects, visit);
  }
}

// The identifiers of the records in memory that a part of the package may
// not hold yet: pages and their content, page references and annotations.
template <class Visit>
void visit_ids_in_memory(const OfdDocument& doc, const Visit& visit) {
  for (const PageRef& ref : doc.document.pages.page) visit(numeric_id(ref.id));
  for (std::size_t i = 0; i < doc.page_count(); ++i) {
    if (!doc.page_is_read(i)) continue;
    const Page& page = doc.pages()[i];
    if (!page.content) continue;
    for (const Layer& layer : page.content->layers) {
      visit(numeric_id(layer.id));
      visit_ids_in(layer.objects, visit);
    }
  }
  if (doc.document.annot_refs) {
    for (const PageAnnot& list : doc.document.annot_refs->second) {
      for (const Annotation& annotation : list.annots) visit(numeric_id(annotation.id));
    }
  }
}

// The identifiers of every part of the package that holds XML, whatever
// its name says (a page part need not end in ".xml") and whether or not it
// has been read: read by the XML parser, so that any way of writing an
// attribute counts. The parts are inflated and parsed on a few threads: a
// document of ten thousand pages has hundreds of megabytes of them.
std::vector<std::uint32_t> ids_in_package(const OfdPackage& package) {
  const ZipArchive* archive = package.archive();
  const std::vector<OfdPackage::EntryRef> refs = package.entry_refs();
  std::atomic<std::size_t> next{0};
  std::mutex merge;
  std::vector<std::uint32_t> all;
  auto work = [&] {
    std::vector<std::uint32_t> found;
    for (std::size_t i = next++; i < refs.size(); i = next++) {
      const auto& [name, index] = refs[i];
      if (archive && index && archive->entries()[*index].is_directory) continue;
      if (!is_xml_name(name)) {
        auto head = archive && index ? archive->read_prefix(*index, kSniffBytes) : package.read_entry(name);
        if (!head || !begins_as_xml(*head)) continue;
      }
      auto bytes = package.read_entry(name);
      if (!bytes) continue;
      const std::span<char> xml(reinterpret_cast<char*>(bytes->data()), bytes->size());
      visit_id_attributes(xml, [&](std::string_view id) {
        if (const std::uint32_t value = numeric_id(id)) found.push_back(value);
      });
    }
    std::lock_guard lock(merge);
    all.insert(all.end(), found.begin(), found.end());
  };
  {
    const std::size_t helpers =
        refs.size() < kEntriesPerThread ? 0 : std::min<std::size_t>(kMaxThreads, refs.size() / kEntriesPerThread) - 1;
    std::vector<std::jthread> threads;
    for (std::size_t k = 0; k < helpers; ++k) threads.emplace_back(work);
    work();
  }
  return all;
}

template <class Visit>
void visit_ids_in_use(const OfdDocument& doc, const Visit& visit) {
  visit_ids_in_memory(doc, visit);
  if (doc.package) {
    for (const std::uint32_t id : ids_in_package(*doc.package)) visit(id);
  }
}

// A free identifier below the last one, once that has been handed out:
// every identifier above the largest counted has been handed out since,
// and so has every one found here before.
std::uint32_t free_id_below_last(OfdDocument& doc) {
  UnitIdCount& count = doc.unit_ids;
  if (!count.search_below) {
    visit_ids_in_use(doc, [&](std::uint32_t id) {
      if (id != 0) count.in_use.push_back(id);
    });
    std::sort(count.in_use.begin(), count.in_use.end());
    count.in_use.erase(std::unique(count.in_use.begin(), count.in_use.end()), count.in_use.end());
    count.search_below = std::min(count.largest_counted, kLastId - 1) + 1;
  }
  for (std::uint32_t id = *count.search_below - 1; id > 0; --id) {
    if (!std::binary_search(count.in_use.begin(), count.in_use.end(), id)) {
      count.search_below = id;
      return id;
    }
  }
  // Four thousand million identifiers in use: nothing is left to give.
  count.search_below = 1;
  return kLastId;
}

}  // namespace

std::uint32_t new_unit_id(OfdDocument& doc) {
  CommonData& common = doc.document.common_data;
  if (!doc.unit_ids.counted) {
    // MaxUnitID is often stale or absent in real files, or no 32-bit number
    // at all: it may raise what the count finds, never lower it.
    std::uint32_t largest = common.max_unit_id;
    visit_ids_in_use(doc, [&](std::uint32_t id) { largest = std::max(largest, id); });
    common.max_unit_id = largest;
    common.unread_max_unit_id.reset();
    doc.unit_ids.counted = true;
    doc.unit_ids.largest_counted = largest;
  }
  if (common.max_unit_id < kLastId) return ++common.max_unit_id;
  // The identifiers are 32-bit: past the last one, MaxUnitID stays there
  // (still above every identifier) and a free one below is taken.
  return free_id_below_last(doc);
}

std::string new_unit_id_text(OfdDocument& doc) { return std::to_string(new_unit_id(doc)); }

}  // namespace ofd
