// OfdDocument: an opened OFD package in memory. It holds the parsed parts
// (OFD.xml, the document root, the two resource parts, the template pages),
// the package it was read from, and what a later save needs to keep the
// package whole. The loaded pages and the annotation lists live in the
// document root record: `document.pages.loaded_pages` (with `page_positions`
// and `current_index`) and `document.annot_refs`, whose first member is the
// annotation index and whose second holds one annotation list per page
// position; index entry i names the file of list i. After an open every
// loaded page has a list (empty when it has no annotations, its index entry
// then with an empty FileLoc). open_package() builds one; save_package() writes one; the
// editor's commands change it through the operations below.
#ifndef OFD_DOCUMENT_OFD_DOCUMENT_H_
#define OFD_DOCUMENT_OFD_DOCUMENT_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ofd/base/result.h"
#include "ofd/document/derived_cache.h"
#include "ofd/document/lazy_pages.h"
#include "ofd/document/package_as_read.h"
#include "ofd/document/unit_id_count.h"
#include "ofd/content_ops/page_collection.h"
#include "ofd/model/annotation.h"
#include "ofd/model/document.h"
#include "ofd/model/package_entry.h"
#include "ofd/model/page.h"
#include "ofd/model/resources.h"
#include "ofd/package/ofd_package.h"

namespace ofd {

// The largest page part read_page inflates (the largest real one is a few
// megabytes).
inline constexpr std::uint64_t kMaxPagePartBytes = std::uint64_t{64} << 20;

struct OfdDocument {
  Document document;
  OFD ofd;
  std::optional<std::string> file_path;       // set by a successful save
  std::optional<OfdPackage> package;          // the package it was opened from
  std::optional<Res> document_res;
  std::optional<Res> public_res;
  // PublicRes and DocumentRes parts after the first of each (the format
  // lets both repeat): searched after those two, never edited, so a save
  // copies their parts and files as they are.
  std::vector<Res> further_res;
  std::map<std::string, Page> template_pages;  // by the TemplatePage's @ID
  bool modified = false;

  // Not the document's content: what reading pages on first use and saving
  // without loss need, and what the document's users keep with it.

  // Which pages have been read from their part (read_page).
  mutable LazyPages lazy_pages;
  // What the open read, as read: a save copies what still matches it.
  PackageAsRead as_read;

  // What new identifiers are counted from (unit_ids.h).
  UnitIdCount unit_ids;

  // Values made from the resources for drawing (prepared images, shared
  // font bytes), kept across pages and renders of this document.
  DerivedCache derived;

  // --- Queries -----------------------------------------------------------
  // Returns page `position`, reading and parsing its part first when that
  // has not happened yet. Fails with PageOutOfBounds past the last page, and
  // with InvalidStructure naming the page and its part, with the reason,
  // when the part cannot be read or parsed (the page stays unread, and a
  // later call fails the same way); a part larger than kMaxPagePartBytes
  // fails the same way without being inflated. Safe to call from several threads while
  // nothing changes the document.
  // The non-const form hands out a page that may be changed: the save
  // compares it with its part from then on.
  [[nodiscard]] Result<const Page*> read_page(std::size_t position) const;
  [[nodiscard]] Result<Page*> read_page(std::size_t position);
  // Reads every page not read yet; fails with the first failure of read_page.
  [[nodiscard]] Status read_all_pages() const;
  // Returns whether page `position` has been read (a page not from the
  // package always has).
  bool page_is_read(std::size_t position) const;

  // --- Queries -----------------------------------------------------------
  // read_page, with null for a page that is missing or cannot be read.
  const Page* page(std::size_t position) const;
  Page* page(std::size_t position);
  std::size_t page_count() const { return document.pages.loaded_pages.size(); }
  // The page records as they are: pages not read yet hold only their
  // identifier and position.
  const std::vector<Page>& pages() const { return document.pages.loaded_pages; }
  std::vector<std::size_t> page_indices() const;
  std::optional<std::string> title() const;
  std::optional<std::string> author() const;

  // The annotation list of page `position`; null without an index or past
  // the lists.
  const PageAnnot* page_annotations(std::size_t position) const;
  PageAnnot* page_annotations(std::size_t position);
  // A copy of that list; empty where page_annotations gives null.
  PageAnnot page_annotations_cloned(std::size_t position) const;

  // --- Pages -------------------------------------------------------------
  // Appends the page with a new page reference whose @ID, @BaseLoc and
  // @PageID no other reference uses, placed at the page's own position (after
  // the references of the loaded pages); a page whose in-memory identifier is
  // empty or taken gets a fresh one. Sets `modified`.
  [[nodiscard]] Status add_page(Page page);

  // Removes the page at `position` with its page reference and its
  // annotation list (later pages keep theirs); none when out of range.
  std::optional<Page> remove_page(std::size_t position);

  // --- Annotation files --------------------------------------------------
  // Appends an annotation file entry for page position `n` holding a copy
  // of `annotations` and sets the document's index location to
  // "Annots/Annotations.xml". False (and a diagnostic line) without an index.
  bool add_page_annot(std::size_t n, const std::vector<Annotation>& annotations);

  // Removes the annotation list at `position` and its index entry.
  void remove_page_annot(std::size_t position);

  // --- Resources ---------------------------------------------------------
  // Fonts are looked up in the public resources, images in the document ones.
  const RFont* find_font(std::string_view id) const;
  const MultiMedia* find_multimedia(std::string_view id) const;
  // Registers a font in the public resources (a new part, named in
  // CommonData, when the document had none: resource_part.h); returns the
  // @ID to use: that of a font of the same family and name when there is
  // one, else that of the new entry.
  std::string add_public_font(std::string family, std::string font_name, std::string font_file,
                              std::optional<std::vector<std::uint8_t>> data);
  // Registers an image in the document resources (a new part, named in
  // CommonData, when the document had none); returns its new @ID.
  std::string add_document_multimedia(std::string format, std::string media_file,
                                      std::vector<std::uint8_t> data);

  // The folder that the document root's locations are relative to.
  std::string base_folder() const;
};

// Which of the two first resource parts a lookup searches first.
enum class ResOrder { kPublicFirst, kDocumentFirst };

// Searches the resource parts in lookup order (the two first ones in
// `order`, then the further ones) and returns the first result of `find`
// that converts to true, else an empty one.
template <class Find>
auto find_in_resources(const OfdDocument& doc, ResOrder order, Find&& find)
    -> decltype(find(std::declval<const Res&>())) {
  const bool public_first = order == ResOrder::kPublicFirst;
  for (const std::optional<Res>* res : {public_first ? &doc.public_res : &doc.document_res,
                                        public_first ? &doc.document_res : &doc.public_res}) {
    if (!*res) continue;
    if (auto found = find(**res)) return found;
  }
  for (const Res& res : doc.further_res) {
    if (auto found = find(res)) return found;
  }
  return {};
}

}  // namespace ofd

#endif  // OFD_DOCUMENT_OFD_DOCUMENT_H_
