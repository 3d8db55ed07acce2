#include "ofd/document/ofd_document.h"

#include <fmt/format.h>

#include <cstdio>
#include <utility>

#include "ofd/document/internal/locations.h"
#include "ofd/document/internal/part_text.h"
#include "ofd/document/resource_part.h"
#include "ofd/document/resource_tables.h"
#include "ofd/document/unit_ids.h"
#include "ofd/xml/ofd_xml.h"

namespace ofd {
namespace {

bool page_ref_uses(const std::vector<PageRef>& refs, std::string_view id, std::string_view loc,
                   std::string_view page_id) {
  for (const auto& r : refs) {
    if (r.id == id || r.base_loc == loc || (r.page_id && *r.page_id == page_id)) return true;
  }
  return false;
}

}  // namespace

Result<const Page*> OfdDocument::read_page(std::size_t position) const {
  const auto& pages = document.pages.loaded_pages;
  if (position >= pages.size()) return std::unexpected(OfdError::page_out_of_bounds(position, pages.size()));
  std::lock_guard lock(*lazy_pages.mutex);
  const Page& held = pages[position];
  auto unread = lazy_pages.unread.find(held.id);
  if (unread == lazy_pages.unread.end()) return &held;
  const std::string& part = unread->second;
  auto failed = [&](const OfdError& e) {
    return OfdError::invalid_structure(
        fmt::format("page {} cannot be read from {}: {}", position + 1, part, e.display()));
  };
  if (!package) return std::unexpected(failed(OfdError::resource_not_found(part)));
  // A page's part is parsed whole into records several times its size: one
  // that would inflate past the bound fails this page alone, before any of
  // it is inflated.
  if (const auto size = package->declared_size(part); size && *size > kMaxPagePartBytes) {
    return std::unexpected(failed(OfdError::io(
        LibraryError{"zip", 0, fmt::format("{} bytes, more than the {} a page may hold", *size, kMaxPagePartBytes)})));
  }
  auto text = read_part_text(*package, part);
  if (!text) return std::unexpected(failed(text.error()));
  auto parsed = from_ofd_xml<Page>(*text);
  if (!parsed) return std::unexpected(failed(parsed.error()));
  // The record was handed out by pages() only as identifier and position;
  // filling it in is what every reader of this page expects to find.
  Page& slot = const_cast<Page&>(held);
  parsed->id = std::move(slot.id);
  parsed->page_index = slot.page_index;
  slot = std::move(*parsed);
  lazy_pages.parsed.insert(lazy_pages.unread.extract(unread));
  return &slot;
}

Result<Page*> OfdDocument::read_page(std::size_t position) {
  OFD_ASSIGN_OR_RETURN(const Page* page, std::as_const(*this).read_page(position));
  std::lock_guard lock(*lazy_pages.mutex);
  lazy_pages.parsed.erase(page->id);
  return const_cast<Page*>(page);
}

Status OfdDocument::read_all_pages() const {
  for (std::size_t i = 0; i < page_count(); ++i) OFD_RETURN_IF_ERROR(read_page(i));
  return ok();
}

bool OfdDocument::page_is_read(std::size_t position) const {
  if (position >= page_count()) return false;
  std::lock_guard lock(*lazy_pages.mutex);
  return !lazy_pages.unread.contains(document.pages.loaded_pages[position].id);
}

const Page* OfdDocument::page(std::size_t position) const {
  auto page = read_page(position);
  return page ? *page : nullptr;
}

Page* OfdDocument::page(std::size_t position) {
  auto page = read_page(position);
  return page ? *page : nullptr;
}

std::vector<std::size_t> OfdDocument::page_indices() const {
  std::vector<std::size_t> out(page_count());
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = i;
  return out;
}

std::optional<std::string> OfdDocument::title() const { return ofd.doc_body.doc_info.title; }

std::optional<std::string> OfdDocument::author() const { return ofd.doc_body.doc_info.author; }

const PageAnnot* OfdDocument::page_annotations(std::size_t position) const {
  if (!document.annot_refs || position >= document.annot_refs->second.size()) return nullptr;
  return &document.annot_refs->second[position];
}

PageAnnot* OfdDocument::page_annotations(std::size_t position) {
  if (!document.annot_refs || position >= document.annot_refs->second.size()) return nullptr;
  return &document.annot_refs->second[position];
}

PageAnnot OfdDocument::page_annotations_cloned(std::size_t position) const {
  const PageAnnot* list = page_annotations(position);
  return list ? *list : PageAnnot{};
}

Status OfdDocument::add_page(Page page) {
  auto& refs = document.pages.page;
  const std::size_t position = document.pages.loaded_pages.size();
  page.page_index = static_cast<std::uint32_t>(position);
  // An identifier already in the map would make two pages share one key;
  // one of a page not read yet (even one removed, which an undo may bring
  // back) would have that page's part read into this one.
  auto taken = [&](const std::string& id) {
    return document.pages.page_positions.contains(id) || lazy_pages.unread.contains(id);
  };
  if (page.id.empty() || taken(page.id)) {
    for (std::size_t k = position;; ++k) {
      std::string id = fmt::format("page_{}", k);
      if (!taken(id)) {
        page.id = std::move(id);
        break;
      }
    }
  }
  // Whatever this page's identifier once named, the record is not its part.
  lazy_pages.parsed.erase(page.id);
  push_page(document.pages, std::move(page));

  // A new reference never reuses an @BaseLoc or @PageID of the document,
  // and its @ID is new to the whole document.
  const std::string id = new_unit_id_text(*this);
  for (std::size_t n = std::max(document.pages.loaded_pages.size(), refs.size());; ++n) {
    std::string loc = fmt::format("Pages/Page_{}/Content.xml", n);
    std::string page_id = fmt::format("P{}", n);
    if (page_ref_uses(refs, id, loc, page_id)) continue;
    if (package && package->contains(resolve_location(base_folder(), loc))) continue;
    PageRef ref;
    ref.id = id;
    ref.base_loc = std::move(loc);
    ref.page_id = std::move(page_id);
    // Pages pair with references by position: the new reference goes right
    // after those of the loaded pages, ahead of references whose pages did
    // not load, so that the save writes the new page under its own location.
    refs.insert(refs.begin() + static_cast<std::ptrdiff_t>(std::min(position, refs.size())),
                std::move(ref));
    break;
  }
  modified = true;
  return ok();
}

std::optional<Page> OfdDocument::remove_page(std::size_t position) {
  if (position >= page_count()) return std::nullopt;
  const std::string id = document.pages.loaded_pages[position].id;
  // The record goes out to the caller, who may change it and put it back.
  lazy_pages.parsed.erase(id);
  std::optional<Page> removed = remove_page_by_id(document.pages, id);
  auto& refs = document.pages.page;
  if (position < refs.size()) refs.erase(refs.begin() + static_cast<std::ptrdiff_t>(position));
  // The page's annotations go with it; later pages keep their own lists.
  if (document.annot_refs && position < document.annot_refs->second.size()) {
    auto& lists = document.annot_refs->second;
    lists.erase(lists.begin() + static_cast<std::ptrdiff_t>(position));
    auto& annot_refs = document.annot_refs->first.pages;
    if (position < annot_refs.size()) {
      annot_refs.erase(annot_refs.begin() + static_cast<std::ptrdiff_t>(position));
    }
  }
  modified = true;
  return removed;
}

bool OfdDocument::add_page_annot(std::size_t n, const std::vector<Annotation>& annotations) {
  if (!document.annot_refs) {
    std::printf("add_page_annot: annot_refs is None\n");
    std::fflush(stdout);
    return false;
  }
  PageAnnotRef ref;
  ref.file_loc = fmt::format("Annots/Pages_{}/Annotation.xml", n);
  ref.page_id = std::to_string(n);
  document.annot_refs->first.pages.push_back(std::move(ref));
  PageAnnot list;
  list.annots = annotations;
  document.annot_refs->second.push_back(std::move(list));
  document.annotations = "Annots/Annotations.xml";
  return true;
}

void OfdDocument::remove_page_annot(std::size_t position) {
  if (!document.annot_refs) return;
  auto& lists = document.annot_refs->second;
  auto& refs = document.annot_refs->first.pages;
  // Lists and index entries pair by position, so both go together.
  if (position < lists.size()) lists.erase(lists.begin() + static_cast<std::ptrdiff_t>(position));
  if (position < refs.size()) refs.erase(refs.begin() + static_cast<std::ptrdiff_t>(position));
  if (refs.empty()) document.annotations.reset();
}

const RFont* OfdDocument::find_font(std::string_view id) const {
  return public_res ? ofd::find_font(*public_res, id) : nullptr;
}

const MultiMedia* OfdDocument::find_multimedia(std::string_view id) const {
  return document_res ? ofd::find_multimedia(*document_res, id) : nullptr;
}

std::string OfdDocument::add_public_font(std::string family, std::string font_name,
                                         std::string font_file,
                                         std::optional<std::vector<std::uint8_t>> data) {
  add_resource_part(*this, ResPartKind::kPublic);
  if (auto existing = font_id_for(*public_res, family, font_name)) return *existing;
  return add_font(*public_res, std::move(family), std::move(font_name), std::move(font_file),
                  std::move(data), new_unit_id_text(*this));
}

std::string OfdDocument::add_document_multimedia(std::string format, std::string media_file,
                                                 std::vector<std::uint8_t> data) {
  add_resource_part(*this, ResPartKind::kDocument);
  return add_multimedia(*document_res, std::move(format), std::move(media_file), std::move(data),
                        new_unit_id_text(*this));
}

std::string OfdDocument::base_folder() const {
  return document_base_folder(ofd.doc_body.doc_root.value);
}

}  // namespace ofd
