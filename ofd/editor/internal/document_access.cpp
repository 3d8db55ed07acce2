/*
 * Gives the editor its access to pages, annotation lists and resources inside the document. Pages,
 * their references, the ID-to-position map and the annotation lists run in parallel by position,
 * so the code that puts a page back has to update them together. Two pairs of functions support
 * undo: detach_page returns a record that reattach_page consumes, and add_annotation_files_through
 * returns one for remove_added_annotation_files.
 */
#include "ofd/editor/internal/document_access.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ofd/document/ofd_document.h"

namespace ofd::internal {
namespace {

// The annotation index and its lists, or null without an index.
std::pair<Annotations, std::vector<PageAnnot>>* index_of(OfdDocument& document) {
  auto& refs = document.document.annot_refs;
  // The pointer leads into the document itself, so changes made through it are edits of the
  // document.
  return refs ? &*refs : nullptr;
}

bool file_loc_taken(const Annotations& index, const std::string& file_loc) {
  return std::any_of(index.pages.begin(), index.pages.end(),
                     [&](const PageAnnotRef& ref) { return ref.file_loc == file_loc; });
}

// A position equal to the size appends; a larger one is undefined behaviour, so callers check the
// range first.
template <class T>
void insert_at(std::vector<T>& list, std::size_t position, const T& value) {
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), value);
}

}  // namespace

std::size_t page_count(const OfdDocument& document) { return document.page_count(); }

Page* page_at(OfdDocument& document, std::size_t position) { return document.page(position); }

PageAnnot* annotation_list(OfdDocument& document, std::size_t position) {
  return document.page_annotations(position);
}

bool has_annotation_index(const OfdDocument& document) {
  return document.document.annot_refs.has_value();
}

std::optional<AddedAnnotationFiles> add_annotation_files_through(OfdDocument& document,
                                                                 std::size_t position) {
  auto* index = index_of(document);
  if (index == nullptr || position >= document.page_count()) return std::nullopt;
  AddedAnnotationFiles added;
  added.first_position = index->second.size();
  added.previous_location = document.document.annotations;
  // Fills every gap up to the position: with one list present and position 3, lists 1, 2 and 3 are
  // added, giving first_position 1 and count 3.
  while (index->second.size() <= position) {
    const std::size_t n = index->second.size();
    const std::size_t refs_before = index->first.pages.size();
    if (!document.add_page_annot(n, {})) break;
    ++added.count;
    // Two lists written under one name would overwrite each other on save.
    if (index->first.pages.size() != refs_before + 1) continue;
    // The new reference is taken out during the search, otherwise its own name would count as
    // taken.
    PageAnnotRef ref = std::move(index->first.pages.back());
    index->first.pages.pop_back();
    // A free name is kept as it is. For list 2 the replacements tried are
    // "Annots/Pages_2_1/Annotation.xml", then "Annots/Pages_2_2/Annotation.xml" and so on.
    for (std::size_t k = 1; file_loc_taken(index->first, ref.file_loc); ++k) {
      ref.file_loc = "Annots/Pages_" + std::to_string(n) + "_" + std::to_string(k) +
                     "/Annotation.xml";
    }
    index->first.pages.push_back(std::move(ref));
  }
  return added;
}

void remove_added_annotation_files(OfdDocument& document, const AddedAnnotationFiles& added) {
  auto* index = index_of(document);
  if (index == nullptr) return;
  // Removal works from the end, so the added lists must still be the last ones when this is
  // called.
  for (std::size_t i = 0; i < added.count && !index->second.empty(); ++i) {
    index->second.pop_back();
    if (!index->first.pages.empty()) index->first.pages.pop_back();
  }
  document.document.annotations = added.previous_location;
}

std::optional<DetachedPage> detach_page(OfdDocument& document, std::size_t position) {
  const Page* page = document.page(position);
  if (page == nullptr) return std::nullopt;
  DetachedPage detached;
  detached.position = position;
  // Everything is copied before remove_page, because the page pointer and the references lead into
  // storage that the removal changes.
  detached.page = *page;
  detached.current_index = document.document.pages.current_index;
  const auto& refs = document.document.pages.page;
  // The reference and annotation lists may be shorter than the page list; what has no entry at
  // this position stays empty in the record.
  if (position < refs.size()) detached.page_ref = refs[position];
  if (auto* index = index_of(document)) {
    if (position < index->second.size()) {
      detached.annotations = index->second[position];
      if (position < index->first.pages.size()) {
        detached.annotation_ref = index->first.pages[position];
      }
    }
    detached.annotation_location = document.document.annotations;
  }
  if (!document.remove_page(position)) return std::nullopt;
  return detached;
}

bool reattach_page(OfdDocument& document, const DetachedPage& detached) {
  PageRefs& pages = document.document.pages;
  // All checks come before the first change, so a false return leaves the document untouched. A
  // page whose ID is already present is refused, as the map holds one position per ID.
  if (detached.position > pages.loaded_pages.size() ||
      pages.page_positions.contains(detached.page.id)) {
    return false;
  }
  auto* index = index_of(document);
  if (detached.annotations &&
      (index == nullptr || detached.position > index->second.size())) {
    return false;
  }
  insert_at(pages.loaded_pages, detached.position, detached.page);
  // Pages at or after the gap move up by one: reattaching at 1 turns positions 0, 1, 2 into 0, 2,
  // 3. The page's own entry is added afterwards, or it would be shifted too.
  for (auto& [id, position] : pages.page_positions) {
    if (position >= detached.position) ++position;
  }
  pages.page_positions[detached.page.id] = detached.position;
  pages.current_index = detached.current_index;
  if (detached.page_ref && detached.position <= pages.page.size()) {
    insert_at(pages.page, detached.position, *detached.page_ref);
  }
  if (detached.annotations) {
    // The check above guarantees an index here whenever the record holds annotations.
    insert_at(index->second, detached.position, *detached.annotations);
    if (detached.annotation_ref && detached.position <= index->first.pages.size()) {
      insert_at(index->first.pages, detached.position, *detached.annotation_ref);
    }
    document.document.annotations = detached.annotation_location;
  }
  document.modified = true;
  return true;
}

bool append_page(OfdDocument& document, Page page) {
  return document.add_page(std::move(page)).has_value();
}

RegisteredResource add_public_font(OfdDocument& document, const std::string& name) {
  RegisteredResource registered;
  // The outcome of adding the part is kept beside the new identifier, so the caller learns about
  // both changes.
  registered.added_part = add_resource_part(document, ResPartKind::kPublic);
  registered.id = document.add_public_font(name, name, "", std::nullopt);
  return registered;
}

RegisteredResource add_document_image(OfdDocument& document, const std::string& format,
                                      const std::string& media_file, std::vector<std::uint8_t> bytes) {
  RegisteredResource registered;
  registered.added_part = add_resource_part(document, ResPartKind::kDocument);
  registered.id = document.add_document_multimedia(format, media_file, std::move(bytes));
  return registered;
}

}  // namespace ofd::internal
