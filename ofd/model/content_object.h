// ContentObject, the one type for a piece of page content (text, path,
// image or composite object, or a composite graphic unit placed from the
// resources), and the composite object that nests a list of them. Records are plain values: copying one copies its whole subtree.
#ifndef OFD_MODEL_CONTENT_OBJECT_H_
#define OFD_MODEL_CONTENT_OBJECT_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ofd/base/result.h"
#include "ofd/model/image_object.h"
#include "ofd/model/path_object.h"
#include "ofd/model/text_object.h"
#include "ofd/types/boundary.h"
#include "ofd/types/color.h"
#include "ofd/types/matrix.h"
#include "ofd/xml/kept_xml.h"

namespace ofd {

struct ContentObject;

enum class BorderStyle { kSolid, kDashed, kDotted, kDouble, kGroove, kRidge, kInset, kOutset };

struct Border {
  Color color;
  double width = 0;
  std::optional<BorderStyle> style;
  std::optional<LineCap> cap;
  std::optional<LineJoin> join;
  std::optional<std::vector<double>> dash_pattern;
  std::optional<double> dash_offset;

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const Border&) const = default;
};

// A group of content objects sharing one box and transform. In its XML
// form every field but @ID is a child element.
struct CompositeObject {
  std::string id;
  std::string boundary;  // box text, parsed on demand
  std::optional<Matrix> ctm;
  std::vector<ContentObject> objects;
  std::optional<Color> background;
  std::optional<Border> border;
  std::optional<Color> fill_color;
  std::optional<Color> stroke_color;
  std::optional<bool> visible;
  std::optional<bool> locked;

  [[nodiscard]] Result<Boundary> box() const;
  void set_boundary(const Boundary& box);

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const CompositeObject&) const;
};

// The format's own composite object: it draws a composite graphic unit of
// the resources (its @ResourceID) in its box, through its @CTM. Its XML
// element is CompositeObject, told apart from the model's own composite by
// the ResourceID attribute.
struct CompositeUnitObject {
  std::string id;
  std::string boundary;  // @Boundary, box text parsed on demand
  std::string resource_id;
  std::optional<Matrix> ctm;
  std::optional<std::string> draw_param;  // @DrawParam: ID of a drawing parameter
  std::optional<double> alpha;            // @Alpha, 0 (transparent) to 255
  std::optional<Clips> clips;

  [[nodiscard]] Result<Boundary> box() const;
  void set_boundary(const Boundary& box);

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const CompositeUnitObject&) const = default;
};

// A page block (element PageBlock) that content objects were read from: it
// groups them and draws nothing of its own.
struct PageBlockTag {
  std::uint32_t serial = 0;  // which block of the part: the objects of one block share it
  std::vector<std::pair<std::string, std::string>> attributes;  // as written (references kept)

  bool operator==(const PageBlockTag&) const = default;
};

struct ContentObject {
  using Variant = std::variant<TextObject, PathObject, ImageObject, CompositeObject, CompositeUnitObject>;
  Variant value;
  // The page blocks the object stood in, outermost first; writing puts it
  // back inside them. Empty for objects made in memory.
  std::vector<PageBlockTag> blocks;

  ContentObject() = default;
  template <class T>
    requires std::is_constructible_v<Variant, T&&> &&
             (!std::is_same_v<std::remove_cvref_t<T>, ContentObject>)
  ContentObject(T&& record) : value(std::forward<T>(record)) {}  // NOLINT: implicit by design

  // Returns the ID of the held record.
  const std::string& id() const;
  // Returns the box of the held record; fails when its text is malformed.
  [[nodiscard]] Result<Boundary> box() const;
  // Replaces the held record's box text with the written form of `box`.
  void set_boundary(const Boundary& box);
  // Replaces the held record's transform.
  void set_ctm(std::optional<Matrix> ctm);

  template <class T>
  const T* get_if() const { return std::get_if<T>(&value); }
  template <class T>
  T* get_if() { return std::get_if<T>(&value); }

  bool operator==(const ContentObject&) const = default;
};

// Returns an independent copy of `objects`, nested composites included.
std::vector<ContentObject> clone_content_object_list(std::span<const ContentObject> objects);

}  // namespace ofd

#endif  // OFD_MODEL_CONTENT_OBJECT_H_
