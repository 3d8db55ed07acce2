/*
 * Gives a document an empty resource part and takes it away again. Both directions go through
 * part_of and location_of, which turn a kind into the part's slot and its CommonData reference, so
 * that the two always change together. The AddedResPart passed between them carries the old
 * reference.
 */
#include "ofd/document/resource_part.h"

#include <fmt/format.h>

#include "ofd/document/internal/locations.h"
#include "ofd/document/ofd_document.h"

namespace ofd {
namespace {

std::optional<Res>& part_of(OfdDocument& document, ResPartKind kind) {
  return kind == ResPartKind::kPublic ? document.public_res : document.document_res;
}

std::string& location_of(OfdDocument& document, ResPartKind kind) {
  CommonData& common = document.document.common_data;
  return kind == ResPartKind::kPublic ? common.public_res : common.document_res;
}

// Whether the part at `location` would stand on an entry already in use:
// one of the package (a stale or unrelated file would be overwritten), or
// the other resource part.
bool location_taken(OfdDocument& document, ResPartKind kind, const std::string& location) {
  const std::string base = document.base_folder();
  // Names are compared after resolving, since that is the form in which the package lists its
  // entries.
  const std::string name = resolve_location(base, location);
  if (document.package && document.package->contains(name)) return true;
  const ResPartKind other = kind == ResPartKind::kPublic ? ResPartKind::kDocument : ResPartKind::kPublic;
  const std::string& other_location = location_of(document, other);
  return !other_location.empty() && resolve_location(base, other_location) == name;
}

}  // namespace

std::optional<AddedResPart> add_resource_part(OfdDocument& document, ResPartKind kind) {
  std::optional<Res>& part = part_of(document, kind);
  if (part) return std::nullopt;
  const std::string stem = kind == ResPartKind::kPublic ? "PublicRes" : "DocumentRes";
  std::string location = stem + ".xml";
  // Numbering starts at 2: DocumentRes.xml, then DocumentRes_2.xml, DocumentRes_3.xml and so on
  // until a name is free.
  for (int n = 2; location_taken(document, kind, location); ++n) location = fmt::format("{}_{}.xml", stem, n);

  // The old reference has to be copied here, before the next statement overwrites it.
  AddedResPart added{kind, location_of(document, kind)};
  location_of(document, kind) = std::move(location);
  part.emplace();
  part->base_loc = "Res";
  return added;
}

void remove_resource_part(OfdDocument& document, const AddedResPart& added) {
  // This destroys the whole Res, so pointers that find_font or find_multimedia returned into it
  // dangle afterwards.
  part_of(document, added.kind).reset();
  location_of(document, added.kind) = added.previous_location;
}

}  // namespace ofd
