// XML mappings of the content records (text, path, image and composite
// objects and their parts) for the record-mapping framework. Included by the
// page and annotation part readers; the descriptors of a few records are
// built here by hand because real files need more than the field list says:
// page blocks read in place, content we cannot hold skipped, run text kept
// exactly, and nothing written that would not read back.
#ifndef OFD_MODEL_INTERNAL_CONTENT_MAPPING_H_
#define OFD_MODEL_INTERNAL_CONTENT_MAPPING_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ofd/model/annotation.h"
#include "ofd/model/content_object.h"
#include "ofd/model/page.h"
#include "ofd/model/internal/paint_mapping.h"
#include "ofd/model/resources.h"
#include "ofd/xml/internal/record_mapping.h"
#include "ofd/xml/internal/type_mappings.h"

namespace ofd::xml {

template <>
struct EnumNames<LineCap> {
  static constexpr std::array<std::string_view, 3> kNames = {"Butt", "Round", "Square"};
};
template <>
struct EnumNames<LineJoin> {
  static constexpr std::array<std::string_view, 3> kNames = {"Miter", "Round", "Bevel"};
};
template <>
struct EnumNames<FillRule> {
  static constexpr std::array<std::string_view, 2> kNames = {"NonZero", "Even-Odd"};
};
template <>
struct EnumNames<BorderStyle> {
  static constexpr std::array<std::string_view, 8> kNames = {
      "Solid", "Dashed", "Dotted", "Double", "Groove", "Ridge", "Inset", "Outset"};
};

template <>
struct ValueText<DeltaArray> {
  static MapResult<DeltaArray> read(std::string_view s) { return read_delta_array(s); }
  static std::string write(const DeltaArray& d);
};

template <>
struct ContentVariant<ContentObject> {
  // Both composites are CompositeObject elements: the reader tells them apart
  // by @ResourceID.
  static constexpr std::array<std::string_view, 5> kNames = {"TextObject", "PathObject", "ImageObject",
                                                             "CompositeObject", "CompositeObject"};
  static ContentObject::Variant& get(ContentObject& c) { return c.value; }
  static const ContentObject::Variant& get(const ContentObject& c) { return c.value; }
};

template <>
struct Mapping<ClipShape> {
  static void fields(Fields<ClipShape>& f);
};
template <>
struct Mapping<ClipRegion> {
  static void fields(Fields<ClipRegion>& f);
};
template <>
struct Mapping<Clips> {
  static void fields(Fields<Clips>& f);
};
template <>
struct Mapping<CompositeUnitObject> {
  static void fields(Fields<CompositeUnitObject>& f);
};
template <>
struct Mapping<UnitContent> {
  static void fields(Fields<UnitContent>& f);
};
template <>
struct Mapping<Font> {
  static void fields(Fields<Font>& f);
};
template <>
struct Mapping<TextCode> {
  static void fields(Fields<TextCode>& f);
};
template <>
struct Mapping<CGTransform> {
  static void fields(Fields<CGTransform>& f);
};
template <>
struct Mapping<TextObject> {
  static void fields(Fields<TextObject>& f);
};
template <>
struct Mapping<PathObject> {
  static void fields(Fields<PathObject>& f);
};
template <>
struct Mapping<ImageObject> {
  static void fields(Fields<ImageObject>& f);
};
template <>
struct Mapping<Border> {
  static void fields(Fields<Border>& f);
};
template <>
struct Mapping<CompositeObject> {
  static void fields(Fields<CompositeObject>& f);
};
template <>
struct Mapping<Layer> {
  static void fields(Fields<Layer>& f);
};
template <>
struct Mapping<Appearance> {
  static void fields(Fields<Appearance>& f);
};

// Hand-finished descriptors (defined in content_mapping.cpp).
template <>
const RecordDesc& desc_of<TextObject>();
template <>
const RecordDesc& desc_of<PathObject>();
template <>
const RecordDesc& desc_of<CompositeObject>();
template <>
const RecordDesc& desc_of<Layer>();
template <>
const RecordDesc& desc_of<Appearance>();
template <>
const RecordDesc& desc_of<UnitContent>();

// Makes the text field `name` of T optional on reading (absent gives the
// empty text) and writes it only when not empty: real files leave out
// attributes such as a layer's ID that we otherwise require.
template <class T>
void write_unless_empty(RecordDesc& d, std::string_view name, std::string T::*member) {
  for (FieldDesc& f : d.fields) {
    if (f.name != name) continue;
    f.required = false;
    f.write = [member, local = f.local, attribute = f.form == FieldForm::kAttribute](
                  Writer& w, const void* obj) -> MapStatus {
      const std::string& value = static_cast<const T*>(obj)->*member;
      if (value.empty()) return {};
      if (attribute) w.attribute(local, value);
      else w.text_element(local, value);
      return {};
    };
    return;
  }
  std::abort();  // the mapping has no such field: a programming error
}

// Reads one element of a layer's, composite's or pattern cell's content into
// `list`. Page blocks give their objects in place; unknown kinds and objects
// that do not read are declined (kept as written) with one line.
[[nodiscard]] MapStatus read_content_element(ReadContext& ctx, XmlNode node, std::vector<ContentObject>& list);
// Writes the objects that read back (is_writable), inside the page blocks
// they were read from.
[[nodiscard]] MapStatus write_writable(Writer& w, const std::vector<ContentObject>& objects);

// Whether writing `object` gives an element that reads back: a text object
// needs a run, a composite a writable child.
bool is_writable(const ContentObject& object);
bool is_writable(const Layer& layer);

}  // namespace ofd::xml

#endif  // OFD_MODEL_INTERNAL_CONTENT_MAPPING_H_
