/*
 * Manages a page's annotations as a list searched from the front, so with duplicate identifiers
 * the earliest entry is the one found, replaced or removed. New identifiers start from the wall
 * clock and can then be checked against the list; adding an annotation does no such check itself.
 */
#include "ofd/content_ops/page_annot_ops.h"

#include <chrono>

namespace ofd {

std::string new_annotation_id() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return std::to_string(ms < 0 ? 0 : ms);
}

std::string new_annotation_id(const PageAnnot& list) {
  const std::string start = new_annotation_id();
  // The text is plain decimal digits, since the clock value was raised to at least 0, so the
  // conversion has a number to read.
  unsigned long long n = std::stoull(start);
  for (;; ++n) {
    std::string id = std::to_string(n);
    bool used = false;
    for (const auto& a : list.annots) used = used || a.id == id;
    if (!used) return id;
  }
}

void push_annotation(PageAnnot& list, Annotation annotation) {
  list.annots.push_back(std::move(annotation));
}

Annotation* find_annotation(PageAnnot& list, std::string_view id) {
  // The pointer returned goes into the list's own storage; do not keep it across adding or
  // removing annotations.
  for (auto& a : list.annots) {
    if (a.id == id) return &a;
  }
  return nullptr;
}

std::optional<Annotation> remove_annotation(PageAnnot& list, std::string_view id) {
  for (auto it = list.annots.begin(); it != list.annots.end(); ++it) {
    if (it->id == id) {
      Annotation removed = std::move(*it);
      list.annots.erase(it);
      return removed;
    }
  }
  return std::nullopt;
}

std::optional<Annotation> replace_annotation(PageAnnot& list, std::string_view id,
                                             Annotation annotation) {
  Annotation* slot = find_annotation(list, id);
  if (!slot) return std::nullopt;
  Annotation old = std::move(*slot);
  *slot = std::move(annotation);
  return old;
}

Result<Boundary> appearance_boundary(const Annotation& annotation) {
  if (!annotation.appearance) return Boundary{};
  return annotation.appearance->box();
}

}  // namespace ofd
