// The document-level steps of the edit commands: page and annotation-list
// lookup by position, taking a page out with everything that belongs to it
// and putting it back, creating annotation files, and registering fonts and
// images (with the resource part they go in, when the document has none). Kept in one place so the commands read as their algorithms.
#ifndef OFD_EDITOR_INTERNAL_DOCUMENT_ACCESS_H_
#define OFD_EDITOR_INTERNAL_DOCUMENT_ACCESS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ofd/document/resource_part.h"
#include "ofd/model/annotation.h"
#include "ofd/model/document.h"
#include "ofd/model/page.h"

namespace ofd {
class OfdDocument;
}

namespace ofd::internal {

std::size_t page_count(const OfdDocument& document);
// Returns the page at `position`, or nullptr past the end.
Page* page_at(OfdDocument& document, std::size_t position);

// Returns the annotation list of the page at `position`, or nullptr when the
// document has no annotation index or no list for that position.
PageAnnot* annotation_list(OfdDocument& document, std::size_t position);
// Whether the document has an annotation index at all.
bool has_annotation_index(const OfdDocument& document);

// What adding annotation files for a page changed, so that it can be undone.
struct AddedAnnotationFiles {
  std::size_t first_position = 0;  // position of the first list added
  std::size_t count = 0;           // lists (and file entries) added
  std::optional<std::string> previous_location;  // the index location before
};

// Adds an empty annotation list, each with a file entry of its own name,
// for every page position up to `position` that has none. Returns what was
// added (count 0 when the page already had a list), or none when the
// document has no annotation index or `position` is not a page.
std::optional<AddedAnnotationFiles> add_annotation_files_through(OfdDocument& document,
                                                                 std::size_t position);
// Removes exactly what `added` added and restores the index location.
void remove_added_annotation_files(OfdDocument& document, const AddedAnnotationFiles& added);

// A page taken out of the document with what belongs to it.
struct DetachedPage {
  std::size_t position = 0;
  Page page;
  std::optional<PageRef> page_ref;
  std::optional<PageAnnot> annotations;
  std::optional<PageAnnotRef> annotation_ref;
  std::optional<std::string> annotation_location;  // the index location before
  std::optional<std::size_t> current_index;        // the current page before
};

// Removes the page at `position` with its page reference and its annotation
// list; none when there is no such page.
std::optional<DetachedPage> detach_page(OfdDocument& document, std::size_t position);
// Puts a detached page back at its former position. Fails (false, nothing
// changed) when that position is past the end or its ID is taken.
[[nodiscard]] bool reattach_page(OfdDocument& document, const DetachedPage& detached);

// Appends a page with a new page reference; false when the document refuses.
[[nodiscard]] bool append_page(OfdDocument& document, Page page);

// A font or image registered for a new object, and the resource part the
// registration had to add because the document had none (undoing the edit
// takes that part away again).
struct RegisteredResource {
  std::string id;
  std::optional<AddedResPart> added_part;
};

// Registers a font by name (as family and font name) in the public
// resources, adding the part when the document has none.
RegisteredResource add_public_font(OfdDocument& document, const std::string& name);
// Registers image bytes in the document resources, adding the part when
// the document has none.
RegisteredResource add_document_image(OfdDocument& document, const std::string& format,
                                      const std::string& media_file, std::vector<std::uint8_t> bytes);

}  // namespace ofd::internal

#endif  // OFD_EDITOR_INTERNAL_DOCUMENT_ACCESS_H_
