// New object identifiers for a document. The format's identifiers are
// unique across the whole document (pages, layers, objects, resources,
// annotations), and CommonData's MaxUnitID holds the largest; an edit that
// adds something takes its identifier here so that it never repeats one
// already in use anywhere.
#ifndef OFD_DOCUMENT_UNIT_IDS_H_
#define OFD_DOCUMENT_UNIT_IDS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "ofd/document/ofd_document.h"

namespace ofd {

// Returns a new identifier above every one the document uses and raises
// MaxUnitID to it. The first call of a document looks at every XML part of
// its package (pages not read yet included, without parsing them) and at
// the records in memory; later calls count on from MaxUnitID.
std::uint32_t new_unit_id(OfdDocument& doc);

// new_unit_id as decimal text.
std::string new_unit_id_text(OfdDocument& doc);

// The largest decimal value an ID attribute has in `xml` (0 when none):
// every `ID="…"` whose name stands alone, not PageID or ResourceID.
std::uint32_t largest_id_in_xml(std::string_view xml);

}  // namespace ofd

#endif  // OFD_DOCUMENT_UNIT_IDS_H_
