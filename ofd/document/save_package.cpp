#include "ofd/document/save_package.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "ofd/document/internal/locations.h"
#include "ofd/document/internal/part_text.h"
#include "ofd/document/internal/same_as_read.h"
#include "ofd/document/placeholder_image.h"
#include "ofd/package/crc32.h"
#include "ofd/package/package_path.h"
#include "ofd/document/time_text.h"
#include "ofd/package/zip_writer.h"
#include "ofd/xml/ofd_xml.h"

namespace ofd {
namespace {

std::vector<std::uint8_t> to_bytes(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

PlannedEntry made_entry(std::vector<std::uint8_t> bytes) {
  PlannedEntry entry;
  entry.bytes = std::move(bytes);
  return entry;
}

PlannedEntry viewed_entry(std::span<const std::uint8_t> bytes) {
  PlannedEntry entry;
  entry.view = bytes;
  return entry;
}

// A copy of the package's entry `from` (empty: the entry's own name), at
// `archive_index` in its archive where that is known.
PlannedEntry copied_entry(std::string from = {}, std::optional<std::size_t> archive_index = std::nullopt) {
  PlannedEntry entry;
  entry.copied = true;
  entry.copy_of = std::move(from);
  entry.archive_index = archive_index;
  return entry;
}

// Whether `base` is a folder prefix that entry_name joins a normalised
// location to as it stands: empty, or a normalised path and "/".
bool is_plain_folder(std::string_view base) {
  return base.empty() || (base.back() == '/' && is_normalized_path(base.substr(0, base.size() - 1)));
}

// Whether `name` is `base` followed by `location`, without joining them.
bool joins_to(std::string_view name, std::string_view base, std::string_view location) {
  return name.size() == base.size() + location.size() && name.starts_with(base) && name.ends_with(location);
}

// Resolves a location to its entry name; none for one that climbs above the
// package root, which no entry can be named.
std::optional<std::string> entry_name(std::string_view base, std::string_view location) {
  // The common case, a plain relative location under a plain folder, is
  // already the entry name and cannot leave the package.
  if (is_plain_folder(base) && is_normalized_path(location)) return std::string(base).append(location);
  if (location_leaves_package(base, location)) return std::nullopt;
  return resolve_location(base, location);
}

// entry_name, recording in `plan` a location that leaves the package.
std::optional<std::string> entry_name(PackagePlan& plan, std::string_view base, std::string_view location) {
  auto name = entry_name(base, location);
  if (!name) plan.leave_out(std::string(base).append(location));
  return name;
}

bool package_has(const OfdDocument& doc, const std::string& name) {
  return doc.package && doc.package->contains(name);
}

// The name to write the entry `name` under: that of the package's entry
// the name finds (its letter case may differ), so that the saved package
// has the same names as the one opened; `name` itself for a new entry.
std::string stored_name(const OfdDocument& doc, const std::string& name) {
  if (!doc.package) return name;
  return doc.package->entry_name_for(name).value_or(name);
}

template <class T, class Variant>
struct is_alternative : std::false_type {};
template <class T, class... Ts>
struct is_alternative<T, std::variant<Ts...>> : std::bool_constant<(std::is_same_v<T, Ts> || ...)> {};

// The record the open read from the part `name` when it was a T; null for
// a part it did not read (pages are compared with their part elsewhere).
template <class T>
const T* part_as_read(const OfdDocument& doc, const std::string& name) {
  if constexpr (is_alternative<T, PartAsRead>::value) {
    const auto read = doc.as_read.parts.find(name);
    if (read != doc.as_read.parts.end() && package_has(doc, name)) return std::get_if<T>(&read->second);
  }
  return nullptr;
}

// Writes `record` as the part `name`. A part that still says what it said
// when the open read it is written as its original bytes.
template <class T>
Status put_part(PackagePlan& entries, const OfdDocument& doc, const std::string& location_name,
                T& record) {
  const std::string name = stored_name(doc, location_name);
  const T* as_read = part_as_read<T>(doc, name);
  if (as_read != nullptr && same_as_read(record, *as_read)) {
    entries.plan_copy(name);
    return ok();
  }
  OFD_ASSIGN_OR_RETURN(std::string text, to_ofd_xml(record));
  if (as_read != nullptr) {
    if (auto was = to_ofd_xml(*as_read); was && *was == text) {
      entries.plan_copy(name);
      return ok();
    }
  }
  entries.plan(name, made_entry(to_bytes(text)));
  return ok();
}

// Whether `bytes` are exactly what the package's entry `name` holds, told
// from the size and CRC-32 its directory declares, without inflating it.
bool same_as_package_entry(const OfdDocument& doc, const std::string& name, std::span<const std::uint8_t> bytes) {
  if (!doc.package || !doc.package->archive()) return false;
  const auto index = doc.package->archive_index(name);
  if (!index) return false;
  const ZipEntryInfo& info = doc.package->archive()->entries()[*index];
  if (info.size != bytes.size()) return false;
  return crc32_of(bytes) == info.crc;
}

bool is_stand_in(const std::vector<std::uint8_t>& data) {
  return data.empty() || data == placeholder_png();
}

// A font or image file that a resource names, with the bytes the document
// holds for it.
struct ResourceFile {
  std::string name;
  const std::vector<std::uint8_t>* data = nullptr;
};

// Appends the files `res` names, in the order it names them.
void list_resource_files(std::vector<ResourceFile>& files, PackagePlan& plan, const OfdDocument& doc,
                         const Res& res, const std::string& base) {
  const std::string folder = location_folder(base, res.base_loc.value_or(""));
  auto add = [&](const std::string& file, const std::vector<std::uint8_t>& data) {
    if (auto location_name = entry_name(plan, folder, file)) {
      files.push_back(ResourceFile{stored_name(doc, *location_name), &data});
    }
  };
  if (res.fonts) {
    for (const auto& font : res.fonts->fonts) {
      if (font.font_file && font.data) add(*font.font_file, *font.data);
    }
  }
  if (res.multi_medias) {
    for (const auto& media : res.multi_medias->multi_medias) {
      if (media.type == "Image" && media.data) add(media.media_file, *media.data);
    }
  }
}

// Plans the resource files: an unchanged file is copied from the package as
// it is stored, a new or changed one is written from the document's own
// bytes, never from a copy. Several fonts may name one file; the last one
// named decides what is written, so each file is decided once, from the end
// (fonts run to megabytes, and telling them unchanged hashes every byte),
// and planned where it is first named.
void put_resource_files(PackagePlan& entries, const OfdDocument& doc, const std::vector<ResourceFile>& files) {
  std::unordered_map<std::string_view, PlannedEntry> decided;
  for (auto file = files.rbegin(); file != files.rend(); ++file) {
    const std::string& name = file->name;
    const std::vector<std::uint8_t>& data = *file->data;
    if (decided.contains(name)) continue;
    // A file the open could not read holds a stand-in, not the document's data.
    if (doc.as_read.unread_resource_files.contains(name) && is_stand_in(data)) continue;
    const auto read = doc.as_read.resource_files.find(name);
    const bool unchanged = read != doc.as_read.resource_files.end()
                               ? read->second.size == data.size() && read->second == fingerprint_of(data)
                               : same_as_package_entry(doc, name, data);
    decided.emplace(name, unchanged && package_has(doc, name) ? copied_entry()
                                                              : viewed_entry(data));
  }
  for (const ResourceFile& file : files) {
    auto it = decided.find(file.name);
    if (it == decided.end()) continue;
    entries.plan(file.name, std::move(it->second));
    decided.erase(it);
  }
}

// Whether page `page`, to be written as entry `name`, still holds what its
// part (`part`, where the package as read has the page) in the opened package says:
// a page never read, or read and never handed out changeable, certainly
// does; any other page read is compared with its part read again (the
// document keeps no second copy of every page).
bool page_is_unchanged(const OfdDocument& doc, const std::string* part, const std::string& name, Page& page) {
  if (part == nullptr || *part != name || !doc.package) return false;
  // (Pages all drawn leave no unread ones, pages never drawn no parsed ones:
  // an empty map is not searched.)
  if (!doc.lazy_pages.parsed.empty() && doc.lazy_pages.parsed.contains(page.id)) return true;
  if (!doc.lazy_pages.unread.empty() && doc.lazy_pages.unread.contains(page.id)) return true;
  auto text = read_part_text(*doc.package, name, BadBytesNote::kQuiet);
  if (!text) return false;
  auto read = from_ofd_xml<Page>(*text);
  if (!read) return false;
  if (same_as_read(page, *read)) return true;
  auto now = to_ofd_xml(page);
  auto was = to_ofd_xml(*read);
  return now && was && *now == *was;
}

// Whether the annotation lists, their index and the page references they
// name are all as the open left them.
bool annotations_untouched(const OfdDocument& doc) {
  if (!doc.as_read.annotations || doc.document.annot_refs != doc.as_read.annotations) return false;
  const auto root = doc.as_read.parts.find(normalize_path(doc.ofd.doc_body.doc_root.value));
  if (root == doc.as_read.parts.end()) return false;
  const Document* as_read = std::get_if<Document>(&root->second);
  return as_read != nullptr && as_read->annotations == doc.document.annotations &&
         as_read->pages.page == doc.document.pages.page;
}

// Writes the annotation lists and an index that names, for each list, the
// page reference @ID of its page.
Status put_annotations(PackagePlan& entries, OfdDocument& doc, const std::string& base) {
  if (!doc.document.annot_refs) return ok();
  if (annotations_untouched(doc)) {
    // The index and every annotation file read stay exactly as they are.
    for (const auto& [name, part] : doc.as_read.parts) {
      if (std::holds_alternative<Annotations>(part) || std::holds_alternative<PageAnnot>(part)) {
        entries.plan_copy(name);
      }
    }
    return ok();
  }
  auto& [index, lists] = *doc.document.annot_refs;
  bool any = !doc.as_read.unpaired_annotation_refs.empty();
  for (const auto& list : lists) any = any || !list.annots.empty();
  for (const auto& ref : index.pages) any = any || !ref.file_loc.empty();
  if (!any) return ok();
  if (!doc.document.annotations) doc.document.annotations = "Annots/Annotations.xml";

  const std::optional<std::string> index_location = entry_name(entries, base, *doc.document.annotations);
  if (!index_location) return ok();
  const std::string& index_path = *index_location;
  const std::string folder = location_folder(base, *doc.document.annotations);
  const auto& page_refs = doc.document.pages.page;
  // The index entry of each page that has annotations, and the page each
  // annotation file written (or kept as it stands) belongs to.
  std::vector<std::optional<PageAnnotRef>> page_entries(lists.size());
  std::map<std::string, std::size_t> page_of_file;
  for (std::size_t i = 0; i < lists.size() && i < page_refs.size(); ++i) {
    PageAnnot& list = lists[i];
    PageAnnotRef ref = i < index.pages.size() ? index.pages[i] : PageAnnotRef{};
    ref.page_id = page_refs[i].id;
    if (list.annots.empty() && ref.file_loc.empty()) continue;
    if (!ref.file_loc.empty()) {
      const std::optional<std::string> location_name = entry_name(entries, folder, ref.file_loc);
      if (!location_name) {
        page_entries[i] = std::move(ref);
        continue;
      }
      const std::string name = stored_name(doc, *location_name);
      // An annotation file the open could not read is copied as it stands.
      if (list.annots.empty() && !doc.as_read.entries.contains(name) && package_has(doc, name)) {
        page_of_file.emplace(name, i);
        page_entries[i] = std::move(ref);
        continue;
      }
      if (entries.contains(name)) ref.file_loc.clear();  // taken by another part
    }
    if (ref.file_loc.empty()) {
      for (std::size_t k = i;; ++k) {
        std::string loc = fmt::format("Page_{}/Annotation.xml", k);
        const std::string name = resolve_location(folder, loc);
        if (!entries.contains(name) && !package_has(doc, name)) {
          ref.file_loc = std::move(loc);
          break;
        }
      }
    }
    const std::string name = stored_name(doc, resolve_location(folder, ref.file_loc));
    OFD_RETURN_IF_ERROR(put_part(entries, doc, name, list));
    page_of_file.emplace(name, i);
    page_entries[i] = std::move(ref);
  }

  // The index as read keeps its entries where they stood: an entry of a
  // page's file stands for that page now, entries the save does not touch
  // (files the document does not model, files that were never there) stay
  // as they are, and entries whose list went (merged into another entry's,
  // or with its page) go. Pages new to the index follow.
  Annotations out;
  std::vector<bool> placed(page_entries.size());
  const Annotations* as_read = part_as_read<Annotations>(doc, stored_name(doc, index_path));
  if (as_read != nullptr) {
    const Document* root_as_read = part_as_read<Document>(doc, stored_name(doc, normalize_path(doc.ofd.doc_body.doc_root.value)));
    auto page_removed = [&](const std::string& id) {
      auto has = [&](const std::vector<PageRef>& refs) {
        return std::any_of(refs.begin(), refs.end(), [&](const PageRef& r) { return r.id == id; });
      };
      return root_as_read != nullptr && has(root_as_read->pages.page) && !has(page_refs);
    };
    out.kept = as_read->kept;
    for (PageAnnotRef entry : as_read->pages) {
      std::optional<std::string> name;
      if (auto location_name = entry_name(folder, entry.file_loc)) name = stored_name(doc, *location_name);
      if (auto page = name ? page_of_file.find(*name) : page_of_file.end(); page != page_of_file.end()) {
        if (placed[page->second]) continue;
        placed[page->second] = true;
        entry.file_loc = page_entries[page->second]->file_loc;
        entry.page_id = page_entries[page->second]->page_id;
        out.pages.push_back(std::move(entry));
      } else if (!(name && doc.as_read.entries.contains(*name)) && !(entry.page_id && page_removed(*entry.page_id))) {
        out.pages.push_back(std::move(entry));
      }
    }
  }
  for (std::size_t i = 0; i < page_entries.size(); ++i) {
    if (page_entries[i] && !placed[i]) out.pages.push_back(*page_entries[i]);
  }
  if (as_read == nullptr) {
    for (const auto& ref : doc.as_read.unpaired_annotation_refs) out.pages.push_back(ref);
  }
  if (!out.pages.empty()) OFD_RETURN_IF_ERROR(put_part(entries, doc, index_path, out));
  return ok();
}

}  // namespace

std::optional<std::size_t> PackagePlan::exact_index(const std::string& name) const {
  if (!package_) return std::nullopt;
  const std::optional<std::size_t> index = package_->exact_archive_index(name, next_index_);
  if (index) next_index_ = *index + 1;
  return index;
}

PlannedEntry& PackagePlan::slot(std::string&& name, std::optional<std::size_t> index) {
  if (index) {
    if (*index >= at_archive_index_.size()) {
      const std::size_t count = package_->archive() ? package_->archive()->entries().size() : 0;
      at_archive_index_.resize(std::max(*index + 1, count));
    }
    std::uint32_t& at = at_archive_index_[*index];
    if (at == 0) {
      entries_.emplace_back(std::move(name), PlannedEntry{});
      at = static_cast<std::uint32_t>(entries_.size());
    }
    return entries_[at - 1].second;
  }
  const auto [at, added] = at_name_.try_emplace(name, entries_.size());
  if (added) entries_.emplace_back(std::move(name), PlannedEntry{});
  return entries_[at->second].second;
}

void PackagePlan::plan(std::string name, PlannedEntry entry) {
  const std::optional<std::size_t> index = exact_index(name);
  if (entry.copied && entry.copy_of.empty() && !entry.archive_index) entry.archive_index = index;
  slot(std::move(name), index) = std::move(entry);
}

void PackagePlan::plan_copy(std::string name) { plan(std::move(name), copied_entry()); }

void PackagePlan::plan_copy_of_entry(std::string_view name, std::optional<std::size_t> archive_index) {
  slot(std::string(name), archive_index) = copied_entry({}, archive_index);
}

bool PackagePlan::contains(const std::string& name) const { return contains_entry(name, exact_index(name)); }

bool PackagePlan::contains_entry(std::string_view name, std::optional<std::size_t> archive_index) const {
  if (archive_index) return *archive_index < at_archive_index_.size() && at_archive_index_[*archive_index] != 0;
  return at_name_.contains(std::string(name));
}

Result<PackagePlan> plan_package_entries(OfdDocument& doc) {
  const OfdPackage* package = doc.package ? &*doc.package : nullptr;
  PackagePlan entries(package);
  entries.reserve(doc.page_count() + 16);
  const std::string base = doc.base_folder();

  // Page references come first so that the root part lists every page written.
  auto& refs = doc.document.pages.page;
  for (std::size_t l = refs.size(); l < doc.page_count(); ++l) {
    for (std::size_t n = l + 1;; ++n) {
      PageRef ref;
      ref.id = fmt::format("P{}", n);
      ref.base_loc = fmt::format("Pages/Page_{}", n);
      ref.page_id = ref.id;
      bool used = package_has(doc, resolve_location(base, ref.base_loc));
      for (const auto& r : refs) used = used || r.id == ref.id || r.base_loc == ref.base_loc;
      if (used) continue;
      refs.push_back(std::move(ref));
      break;
    }
  }

  OFD_RETURN_IF_ERROR(put_part(entries, doc, "OFD.xml", doc.ofd));

  // Annotation files may name a new index in the root part, so they go first.
  PackagePlan annotations(package);
  OFD_RETURN_IF_ERROR(put_annotations(annotations, doc, base));

  if (auto root_name = entry_name(entries, "", doc.ofd.doc_body.doc_root.value)) {
    OFD_RETURN_IF_ERROR(put_part(entries, doc, *root_name, doc.document));
  }
  if (doc.document_res) {
    if (auto name = entry_name(entries, base, doc.document.common_data.document_res)) {
      OFD_RETURN_IF_ERROR(put_part(entries, doc, *name, *doc.document_res));
    }
  }
  if (doc.public_res) {
    if (auto name = entry_name(entries, base, doc.document.common_data.public_res)) {
      OFD_RETURN_IF_ERROR(put_part(entries, doc, *name, *doc.public_res));
    }
  }

  const bool plain_base = is_plain_folder(base);
  for (std::size_t l = 0; l < doc.page_count(); ++l) {
    const std::string& location = refs[l].base_loc;
    Page& page = doc.document.pages.loaded_pages[l];
    const auto found = doc.as_read.page_parts.find(page.id);
    const std::string* part = found != doc.as_read.page_parts.end() ? &found->second : nullptr;
    // A page whose part the package lacks has no content anyone has seen:
    // while it has not been read, its reference stays and no part is made
    // up for it (an empty one would stand for content that is lost).
    if (part != nullptr && !doc.page_is_read(l) && !package_has(doc, *part)) continue;
    // A location that still names the page's own part is that entry's name
    // (it is normalised, and the exact name is found first): the part's name
    // serves, no new one is made.
    std::string made;
    const std::string* name = part;
    if (part == nullptr || !plain_base || !joins_to(*part, base, location) || !is_normalized_path(location)) {
      std::optional<std::string> location_name = entry_name(entries, base, location);
      if (!location_name) continue;
      made = part != nullptr && *part == *location_name ? std::move(*location_name) : stored_name(doc, *location_name);
      name = &made;
    }
    if (page_is_unchanged(doc, part, *name, page)) {
      entries.plan_copy(*name);
      continue;
    }
    OFD_RETURN_IF_ERROR(put_part(entries, doc, *name, page));
  }
  for (auto& [name, planned] : annotations) entries.plan(std::move(name), std::move(planned));
  for (const std::string& location : annotations.left_out()) entries.leave_out(location);

  std::vector<ResourceFile> resource_files;
  if (doc.document_res) list_resource_files(resource_files, entries, doc, *doc.document_res, base);
  if (doc.public_res) list_resource_files(resource_files, entries, doc, *doc.public_res, base);
  put_resource_files(entries, doc, resource_files);

  // Everything else of the opened package that the document did not read as
  // a part stays as it was: attachments, signatures, custom tags, pages that
  // could not be loaded, annotation files that did not read.
  if (doc.package) {
    for (const auto& [raw_name, index] : doc.package->entry_refs()) {
      if (raw_name.empty() || raw_name.back() == '/' || raw_name.back() == '\\') continue;
      if (is_normalized_path(raw_name)) {
        // The name is the entry's own: where the plan has it is known from
        // the entry's place in the archive, without a lookup by name.
        if (entries.contains_entry(raw_name, index) || doc.as_read.entries.contains(std::string(raw_name))) continue;
        entries.plan_copy_of_entry(raw_name, index);
        continue;
      }
      if (location_leaves_package("", raw_name)) {
        entries.leave_out(std::string(raw_name));
        continue;
      }
      std::string name = normalize_path(raw_name);
      if (name.empty() || entries.contains(name) || doc.as_read.entries.contains(name)) continue;
      entries.plan(std::move(name), copied_entry(std::string(raw_name), index));
    }
  }
  return entries;
}

Result<PackageEntries> build_package_entries(OfdDocument& doc) {
  OFD_ASSIGN_OR_RETURN(PackagePlan plan, plan_package_entries(doc));
  PackageEntries entries;
  for (auto& [name, planned] : plan) {
    if (planned.copied) {
      OFD_ASSIGN_OR_RETURN(entries[name], doc.package->read_entry(planned.copy_of.empty() ? name : planned.copy_of));
    } else if (!planned.view.empty()) {
      entries[name].assign(planned.view.begin(), planned.view.end());
    } else {
      entries[name] = std::move(planned.bytes);
    }
  }
  return entries;
}

std::string SaveReport::summary() const {
  std::string line;
  auto list = [&](const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      line += i == 0 ? " " : ", ";
      line += names[i];
    }
  };
  if (!left_out.empty()) {
    line += fmt::format("Saved without {} file{} named outside the package:", left_out.size(),
                        left_out.size() == 1 ? "" : "s");
    list(left_out);
  }
  if (!unreadable.empty()) {
    line += line.empty() ? "Saved without " : "; without ";
    line += fmt::format("{} entr{} whose stored bytes could not be read:", unreadable.size(),
                        unreadable.size() == 1 ? "y" : "ies");
    list(unreadable);
  }
  return line;
}

Result<SaveReport> write_package(OfdDocument& doc, const std::filesystem::path& path) {
  // A save without an edit changes nothing, the modification date included.
  if (doc.modified) doc.ofd.doc_body.doc_info.mod_date = date_utc(std::chrono::system_clock::now());
  std::printf("create archive \n");
  std::fflush(stdout);
  OFD_ASSIGN_OR_RETURN(PackagePlan plan, plan_package_entries(doc));
  const ZipArchive* archive = doc.package ? doc.package->archive() : nullptr;
  std::vector<ZipEntrySource> sources;
  sources.reserve(plan.size());
  for (auto& [name, planned] : plan) {
    ZipEntrySource source{{}, {}, {}, nullptr, 0};
    if (planned.copied) {
      // Copied as stored when it comes from the archive; a package built in
      // memory gives its bytes when the entry is written.
      const std::string& from = planned.copy_of.empty() ? name : planned.copy_of;
      const auto index = !archive                ? std::nullopt
                         : planned.archive_index ? planned.archive_index
                                                 : doc.package->archive_index(from);
      if (index) {
        source.archive = archive;
        source.index = *index;
      } else {
        source.produce = [&doc, copy = from] { return doc.package->read_entry(copy); };
      }
    } else if (!planned.view.empty()) {
      source.bytes = planned.view;
    } else {
      // A part serialised to what the package already holds is copied too.
      if (archive && same_as_package_entry(doc, name, planned.bytes)) {
        source.archive = archive;
        source.index = *doc.package->archive_index(name);
      } else {
        source.bytes = planned.bytes;
      }
    }
    // The plan is not used again: its names move to the writer.
    source.name = std::move(name);
    sources.push_back(std::move(source));
  }
  OFD_ASSIGN_OR_RETURN(ZipWriteReport written, write_zip_entries(path, sources));
  doc.modified = false;
  SaveReport report{plan.left_out(), std::move(written.left_out)};
  if (!report.summary().empty()) {
    std::fprintf(stderr, "%s\n", report.summary().c_str());
    std::fflush(stderr);
  }
  return report;
}

Result<SaveReport> save_package(OfdDocument& doc, const std::filesystem::path& path) {
  std::printf("Saving to %s\n", path.string().c_str());
  std::fflush(stdout);
  OFD_ASSIGN_OR_RETURN(SaveReport report, write_package(doc, path));
  doc.file_path = path.string();
  return report;
}

}  // namespace ofd
