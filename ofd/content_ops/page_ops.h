// Operations on one page's content tree: building a blank page, listing,
// finding, adding and removing its top-level objects, choosing a new object
// identifier and extracting the page's text.
#ifndef OFD_CONTENT_OPS_PAGE_OPS_H_
#define OFD_CONTENT_OPS_PAGE_OPS_H_

#include <string>
#include <string_view>
#include <vector>

#include "ofd/base/result.h"
#include "ofd/model/page.h"

namespace ofd {

// A blank page: identifier `id`, physical box "0 0 width height", content
// with no layers, no template, revision 1, not modified.
Page new_page(std::string id, double width, double height);

// A layer with that identifier and kind, no objects, visible.
Layer new_layer(std::string id, std::uint8_t kind);

// The identifier of any content object.
const std::string& object_id(const ContentObject& object);

// Every top-level object of every layer, layer by layer in document order.
std::vector<const ContentObject*> page_objects(const Page& page);

// The first top-level object with exactly that identifier, or null. Objects
// inside composites are not searched.
ContentObject* find_object(Page& page, std::string_view id);
ContentObject* find_object(Layer& layer, std::string_view id);

// A new object identifier: the decimal count of the first layer's objects,
// stepped up until no object of the page (any layer, inside composites too)
// has it. Adds the layer "default" to content without layers; the empty text
// for a page without content.
std::string next_object_id(Page& page);

// Appends the object to the page's first layer (creating the content and the
// layer "default" when missing), marks the page modified and counts a revision.
void add_object(Page& page, ContentObject object);

// Removes the first top-level object with that identifier from the first
// layer that holds one. Fails with InvalidStructure "Object '{id}' not found".
[[nodiscard]] Status remove_object(Page& page, std::string_view id);

// Removes and returns the first top-level object of the layer with that id.
std::optional<ContentObject> remove_object(Layer& layer, std::string_view id);

// The page's text: the runs of each visible layer's text objects (and of the
// text objects directly inside its composites), one piece per object, joined
// by single spaces.
std::string extract_text(const Page& page);

}  // namespace ofd

#endif  // OFD_CONTENT_OPS_PAGE_OPS_H_
