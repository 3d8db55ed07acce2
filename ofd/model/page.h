// The records of a page's content part: the page box, the template
// reference and the layers with their content objects.
#ifndef OFD_MODEL_PAGE_H_
#define OFD_MODEL_PAGE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ofd/model/content_object.h"
#include "ofd/types/color.h"
#include "ofd/model/color_value.h"
#include "ofd/types/matrix.h"
#include "ofd/xml/kept_xml.h"

namespace ofd {

// The page's box, the Area element.
struct PhysicalBox {
  std::string physical_box;  // box text, kept as written

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const PhysicalBox&) const = default;
};

struct Template {
  std::string template_id;
  std::string z_order;

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const Template&) const = default;
};

struct Layer {
  std::string id;
  std::optional<std::string> draw_param;
  std::vector<ContentObject> objects;  // may be empty in memory; not written then
  // In memory only: the editing and rendering code own these.
  std::optional<bool> visible;
  std::uint8_t layer_kind = 0;

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const Layer&) const = default;
};

struct PageContent {
  std::vector<Layer> layers;
  // In memory only.
  std::optional<ColorValue> color;
  std::optional<Matrix> ctm;

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const PageContent&) const = default;
};

// The root record of a page content part (and of a template page).
struct Page {
  PhysicalBox area;
  std::optional<Template> template_ref;  // the first Template element
  // The Template elements after the first, in document order: a page may
  // stack several templates.
  std::vector<Template> more_templates;
  std::optional<PageContent> content;
  // In memory only: set by the package and editing code.
  std::string id;
  std::optional<std::uint32_t> page_index;
  std::uint32_t revision = 1;
  bool modified = false;

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const Page&) const = default;
};

}  // namespace ofd

#endif  // OFD_MODEL_PAGE_H_
