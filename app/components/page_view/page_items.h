// The selectable items of a page: its content objects and annotations as
// SelectionItem records, the hit test that picks the one under a point and
// the filter that keeps the ones inside a selection rectangle.
#ifndef APP_COMPONENTS_PAGE_VIEW_PAGE_ITEMS_H_
#define APP_COMPONENTS_PAGE_VIEW_PAGE_ITEMS_H_

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "app/state/app_state.h"
#include "ofd/model/annotation.h"
#include "ofd/model/content_object.h"
#include "ofd/types/boundary.h"

namespace app {

// One item per object, in the given order: the object's id and box, kind
// Text, Path, Image, or Unknown for a composite. An object whose box text is
// not four finite numbers is left out (it cannot be hit or framed).
std::vector<SelectionItem> object_candidates(std::uint64_t page_index,
                                             std::span<const ofd::ContentObject* const> objects);

// One item per annotation, in the given order, of kind Annotation with the
// box of its appearance (all zero without one). An appearance whose box text
// is not four finite numbers leaves the annotation out.
std::vector<SelectionItem> annotation_candidates(std::uint64_t page_index,
                                                 std::span<const ofd::Annotation> annotations);

// The page's objects (layer by layer, document order), then its
// annotations. Empty without an editor or without a page at the index.
std::vector<SelectionItem> page_selection_items(const DocState& doc, std::uint64_t page_index);

// A copy of the last item whose box holds the point (x, y) in millimetres,
// edges included: annotations win over objects, later objects over earlier.
std::optional<SelectionItem> hit_test(std::span<const SelectionItem> items, double x, double y);

// Copies of the items whose box lies inside `rect`, edges included, in
// list order.
std::vector<SelectionItem> items_inside(const ofd::Boundary& rect,
                                        std::span<const SelectionItem> items);

}  // namespace app

#endif  // APP_COMPONENTS_PAGE_VIEW_PAGE_ITEMS_H_
