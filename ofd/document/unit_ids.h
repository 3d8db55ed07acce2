// New object identifiers for a document. The format's identifiers are
// unique across the whole document (pages, layers, objects, resources,
// annotations), and CommonData's MaxUnitID holds the largest; an edit that
// adds something takes its identifier here so that it never repeats one
// already in use anywhere.
#ifndef OFD_DOCUMENT_UNIT_IDS_H_
#define OFD_DOCUMENT_UNIT_IDS_H_

#include <cstdint>
#include <string>

#include "ofd/document/ofd_document.h"

namespace ofd {

// Returns a new identifier above every one the document uses and raises
// MaxUnitID to it. The first call of a document reads the identifiers of
// every part of its package that holds XML (pages not read yet included,
// whatever their parts are named) and of the records in memory; later
// calls count on from MaxUnitID. Once the last 32-bit identifier has been
// given, MaxUnitID stays there and each call takes a free identifier below.
std::uint32_t new_unit_id(OfdDocument& doc);

// new_unit_id as decimal text.
std::string new_unit_id_text(OfdDocument& doc);

}  // namespace ofd

#endif  // OFD_DOCUMENT_UNIT_IDS_H_
