// Resource parts that an edit gives a document which has none. Many real
// documents come without a DocumentRes (and some without a PublicRes); an
// image or a font added to one needs a part to go in, named by CommonData so
// that a save writes it and the next open reads it.
#ifndef OFD_DOCUMENT_RESOURCE_PART_H_
#define OFD_DOCUMENT_RESOURCE_PART_H_

#include <optional>
#include <string>

namespace ofd {

struct OfdDocument;

enum class ResPartKind { kPublic, kDocument };

// What add_resource_part added, so that it can be taken away again.
struct AddedResPart {
  ResPartKind kind = ResPartKind::kDocument;
  std::string previous_location;  // CommonData's reference before
  bool operator==(const AddedResPart&) const = default;
};

// Gives the document an empty resource part of `kind` when it has none: its
// files go under "Res", and CommonData names it at a location beside the
// document root part ("PublicRes.xml" / "DocumentRes.xml", numbered when
// the package or the other resource part already uses that name). Returns
// what was added; none when the document already had the part.
std::optional<AddedResPart> add_resource_part(OfdDocument& document, ResPartKind kind);

// Takes away the part that `added` describes, with everything registered
// in it since, and puts CommonData's reference back as it was.
void remove_resource_part(OfdDocument& document, const AddedResPart& added);

}  // namespace ofd

#endif  // OFD_DOCUMENT_RESOURCE_PART_H_
