// Operations on one page's annotation list, and the identifiers of new
// annotations.
#ifndef OFD_CONTENT_OPS_PAGE_ANNOT_OPS_H_
#define OFD_CONTENT_OPS_PAGE_ANNOT_OPS_H_

#include <optional>
#include <string>
#include <string_view>

#include "ofd/base/result.h"
#include "ofd/model/annotation.h"
#include "ofd/types/boundary.h"

namespace ofd {

// The current Unix time in whole milliseconds as decimal text; "0" before 1970.
std::string new_annotation_id();

// new_annotation_id(), stepped up by one millisecond value until no
// annotation of `list` has it, so two annotations added in the same
// millisecond still get distinct identifiers.
std::string new_annotation_id(const PageAnnot& list);

void push_annotation(PageAnnot& list, Annotation annotation);

// The first annotation with exactly that identifier, or null.
Annotation* find_annotation(PageAnnot& list, std::string_view id);

// Removes and returns the first annotation with that identifier, or none.
std::optional<Annotation> remove_annotation(PageAnnot& list, std::string_view id);

// Puts `annotation` in the place of the first one with that identifier and
// returns the old one; none (and no change) when no annotation has it.
std::optional<Annotation> replace_annotation(PageAnnot& list, std::string_view id,
                                             Annotation annotation);

// The appearance box of the annotation; all zero without an appearance.
// Fails when the box text is not four numbers.
[[nodiscard]] Result<Boundary> appearance_boundary(const Annotation& annotation);

}  // namespace ofd

#endif  // OFD_CONTENT_OPS_PAGE_ANNOT_OPS_H_
