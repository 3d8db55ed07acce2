/*
 * Turns a page's content objects and annotations into one flat list of SelectionItem records and
 * answers geometric questions about that list. page_selection_items builds it from the open
 * document by joining the results of object_candidates and annotation_candidates. The list order
 * doubles as the stacking order, so hit_test walks it from the back while items_inside keeps it as
 * it is. Boxes are in page millimetres, and those with unusable numbers are dropped while the list
 * is built, so the two queries do not check for them again.
 */
#include "app/components/page_view/page_items.h"

#include <cmath>

#include "app/actions/document_read.h"
#include "ofd/content_ops/page_ops.h"
#include "ofd/document/ofd_document.h"
#include "ofd/editor/document_editor.h"

namespace app {
namespace {

// A box with a NaN or infinite number can be neither hit nor framed: its
// numbers would reach the frame's styles.
bool finite_box(const ofd::Boundary& b) {
  return std::isfinite(b.x) && std::isfinite(b.y) && std::isfinite(b.width) && std::isfinite(b.height);
}

// A composite object matches none of the three types and falls through to kUnknown, yet it stays
// selectable.
SelectionItemType object_kind(const ofd::ContentObject& object) {
  if (object.get_if<ofd::TextObject>()) return SelectionItemType::kText;
  if (object.get_if<ofd::PathObject>()) return SelectionItemType::kPath;
  if (object.get_if<ofd::ImageObject>()) return SelectionItemType::kImage;
  return SelectionItemType::kUnknown;
}

}  // namespace

std::vector<SelectionItem> object_candidates(std::uint64_t page_index,
                                             std::span<const ofd::ContentObject* const> objects) {
  std::vector<SelectionItem> items;
  items.reserve(objects.size());
  // The pointers are dereferenced unchecked, so the span must hold no null. Skipped objects leave
  // no gap: a position in the result need not match the position in the input.
  for (const ofd::ContentObject* object : objects) {
    auto box = object->box();
    if (!box || !finite_box(*box)) continue;
    items.push_back(SelectionItem{.id = object->id(),
                                  .type_ = object_kind(*object),
                                  .boundary = *box,
                                  .rotation = 0,
                                  .page_index = page_index,
                                  .transform = std::nullopt});
  }
  return items;
}

std::vector<SelectionItem> annotation_candidates(std::uint64_t page_index,
                                                 std::span<const ofd::Annotation> annotations) {
  std::vector<SelectionItem> items;
  items.reserve(annotations.size());
  for (const ofd::Annotation& annotation : annotations) {
    // Without an appearance this zero box is kept, so the annotation still gets an item; only an
    // appearance with an unusable box drops it.
    ofd::Boundary box;
    if (annotation.appearance) {
      auto parsed = annotation.appearance->box();
      if (!parsed || !finite_box(*parsed)) continue;
      box = *parsed;
    }
    items.push_back(SelectionItem{.id = annotation.id,
                                  .type_ = SelectionItemType::kAnnotation,
                                  .boundary = box,
                                  .rotation = 0,
                                  .page_index = page_index,
                                  .transform = std::nullopt});
  }
  return items;
}

std::vector<SelectionItem> page_selection_items(const DocState& doc, std::uint64_t page_index) {
  if (!doc.editor) return {};
  // The return type is spelled out because the early return of {} gives the compiler nothing to
  // deduce it from.
  return read_open_document(doc.editor, [&](const ofd::OfdDocument& document) -> std::vector<SelectionItem> {
    const ofd::Page* page = document.page(page_index);
    if (page == nullptr) return {};
    std::vector<SelectionItem> items = object_candidates(page_index, ofd::page_objects(*page));
    if (const ofd::PageAnnot* annots = document.page_annotations(page_index)) {
      auto more = annotation_candidates(page_index, annots->annots);
      // Annotations must be appended after the objects: hit_test relies on that order to let them
      // win.
      items.insert(items.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return items;
  });
}

std::optional<SelectionItem> hit_test(std::span<const SelectionItem> items, double x, double y) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const ofd::Boundary& b = it->boundary;
    // The tests are inclusive, so a box at x 10 with width 20 is hit from 10 through 30. A box of
    // negative width or height can never be hit.
    if (b.x <= x && x <= b.x + b.width && b.y <= y && y <= b.y + b.height) return *it;
  }
  return std::nullopt;
}

std::vector<SelectionItem> items_inside(const ofd::Boundary& rect,
                                        std::span<const SelectionItem> items) {
  std::vector<SelectionItem> inside;
  for (const SelectionItem& item : items) {
    if (rect.contains(item.boundary)) inside.push_back(item);
  }
  return inside;
}

}  // namespace app
