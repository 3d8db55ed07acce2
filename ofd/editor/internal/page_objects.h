// The record-level steps the edit commands take on one page's content tree
// and one page's annotation list: finding, adding and removing top-level
// objects and annotations, and the identifiers new ones get.
#ifndef OFD_EDITOR_INTERNAL_PAGE_OBJECTS_H_
#define OFD_EDITOR_INTERNAL_PAGE_OBJECTS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ofd/model/annotation.h"
#include "ofd/model/content_object.h"
#include "ofd/model/page.h"

namespace ofd::editor_internal {

// Returns a decimal ID that no object of the page has, in any layer or
// nested in any composite. Counting starts at the number of objects of the
// first layer, as the page-local numbering of added objects always did. A
// page without content or layers gets the layer "default" first.
std::string next_object_id(Page& page);

// Returns the first top-level object with `id`, layer by layer, or nullptr.
ContentObject* find_object(Page& page, std::string_view id);

// Removes and returns the first top-level object with `id`; none when no
// layer holds one. Marks the page changed when it removes something.
std::optional<ContentObject> remove_object(Page& page, std::string_view id);

// Appends `object` to the end of the page's first layer, creating the
// content and the layer "default" when the page has none.
void add_object(Page& page, ContentObject object);

// Returns an annotation ID that no annotation of `list` has: the current
// Unix time in milliseconds, stepped up by one while it is taken.
std::string new_annotation_id(const PageAnnot& list);
// The same from a given millisecond value (for tests).
std::string new_annotation_id(const PageAnnot& list, std::int64_t millis);

// Returns the first annotation with `id`, or nullptr.
Annotation* find_annotation(PageAnnot& list, std::string_view id);

// Removes and returns the first annotation with `id`, or none.
std::optional<Annotation> remove_annotation(PageAnnot& list, std::string_view id);

// Puts `annotation` in the place of the first annotation with `id` and
// returns the old one; none (and no change) when no annotation has `id`.
std::optional<Annotation> replace_annotation(PageAnnot& list, std::string_view id,
                                             Annotation annotation);

}  // namespace ofd::editor_internal

#endif  // OFD_EDITOR_INTERNAL_PAGE_OBJECTS_H_
