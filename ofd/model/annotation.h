// The records of the annotation index part (Annotations) and of one page's
// annotation part (PageAnnot with its Annot, Parameters and Appearance).
#ifndef OFD_MODEL_ANNOTATION_H_
#define OFD_MODEL_ANNOTATION_H_

#include <optional>
#include <string>
#include <vector>

#include "ofd/base/result.h"
#include "ofd/model/content_object.h"
#include "ofd/model/image_object.h"
#include "ofd/model/path_object.h"
#include "ofd/model/text_object.h"
#include "ofd/types/boundary.h"
#include "ofd/xml/kept_xml.h"

namespace ofd {

// One entry of the index: where a page's annotation part lies.
struct PageAnnotRef {
  std::string file_loc;
  std::optional<std::string> page_id;

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const PageAnnotRef&) const = default;
};

// The root record of the annotation index part.
struct Annotations {
  std::vector<PageAnnotRef> pages;

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const Annotations&) const = default;
};

struct Parameter {
  std::string name;
  std::optional<std::string> value;

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const Parameter&) const = default;
};

struct Parameters {
  std::vector<Parameter> parameters;

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const Parameters&) const = default;
};

// How an annotation is drawn. The first text, path and image objects stand
// in their own fields; every further object (composites too) is in
// `more_objects`, in document order, and is written after those three.
struct Appearance {
  std::string boundary;  // box text, parsed on demand
  std::optional<TextObject> text_object;
  std::optional<PathObject> path_object;
  std::optional<ImageObject> image_object;
  std::vector<ContentObject> more_objects;

  [[nodiscard]] Result<Boundary> box() const;
  void set_boundary(const Boundary& box);

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const Appearance&) const = default;
};

// One annotation, the Annot element. Type and subtype stay text so that
// names outside our enums survive a save.
struct Annotation {
  std::string id;
  std::string annot_type;
  std::string subtype;
  std::optional<std::string> creator;
  std::optional<std::string> last_mod_date;
  std::optional<bool> read_only;
  std::optional<bool> no_rotate;
  std::optional<std::string> remark;
  Parameters parameters;
  std::optional<Appearance> appearance;

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const Annotation&) const = default;
};

// The root record of one page's annotation part.
struct PageAnnot {
  std::vector<Annotation> annots;

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const PageAnnot&) const = default;
};

}  // namespace ofd

#endif  // OFD_MODEL_ANNOTATION_H_
