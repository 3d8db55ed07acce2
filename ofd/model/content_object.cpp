/*
 * Forwards the operations shared by the content records to whichever one the variant holds. The
 * visitors are generic, so each type in the variant must offer id, ctm, box and set_boundary for
 * this to compile.
 */
#include "ofd/model/content_object.h"

#include "ofd/model/box_access.h"

namespace ofd {

Result<Boundary> CompositeObject::box() const { return parse_box_text(boundary); }
void CompositeObject::set_boundary(const Boundary& b) { boundary = box_text(b); }

Result<Boundary> CompositeUnitObject::box() const { return parse_box_text(boundary); }
void CompositeUnitObject::set_boundary(const Boundary& b) { boundary = box_text(b); }

// Compares field by field: a field added to the struct must be added here too, or composites
// differing in it compare equal.
bool CompositeObject::operator==(const CompositeObject& o) const {
  return id == o.id && boundary == o.boundary && ctm == o.ctm && objects == o.objects &&
         background == o.background && border == o.border && fill_color == o.fill_color &&
         stroke_color == o.stroke_color && visible == o.visible && locked == o.locked && kept == o.kept;
}

const std::string& ContentObject::id() const {
  // The explicit reference return type matters: without it the lambda would return a copy and the
  // caller a dangling reference.
  return std::visit([](const auto& r) -> const std::string& { return r.id; }, value);
}

Result<Boundary> ContentObject::box() const {
  return std::visit([](const auto& r) { return r.box(); }, value);
}

void ContentObject::set_boundary(const Boundary& b) {
  std::visit([&](auto& r) { r.set_boundary(b); }, value);
}

void ContentObject::set_ctm(std::optional<Matrix> ctm) {
  std::visit([&](auto& r) { r.ctm = std::move(ctm); }, value);
}

std::vector<ContentObject> clone_content_object_list(std::span<const ContentObject> objects) {
  // Records own everything by value, so a copy is already deep.
  return {objects.begin(), objects.end()};
}

}  // namespace ofd
