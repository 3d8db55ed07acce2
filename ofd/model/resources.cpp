/*
 * Maps the resource part, root element Res, between XML and records in both directions. Each
 * Mapping specialisation ties the attributes and child elements of one element to the members of
 * its record, and a desc_of specialisation replaces the stock description where reading needs an
 * extra step. Two such steps exist: the five collections count their items against one bound for
 * the whole part, and a drawing parameter passes over colours that have no Value.
 * from_ofd_xml<Res> sets the shared counter to zero before it reads, so the count is right only
 * for parts read through it.
 */
#include "ofd/model/resources.h"

#include <fmt/format.h>

#include "ofd/model/internal/content_mapping.h"
#include "ofd/xml/internal/part_io.h"
#include "ofd/xml/internal/record_mapping.h"

namespace ofd::xml {

namespace {

// The resources of the part being read so far, for kMaxResourcesPerPart:
// counted as each is met, so that a part past the bound fails before it
// costs more than the bound's records.
thread_local std::size_t resources_read = 0;

// Makes the list field `name` of collection T count its items against the
// bound.
template <class T>
const RecordDesc& counted_collection(std::string_view name) {
  // Built once for each T, on the first call, so name matters only then; each T here is passed one
  // fixed name. It starts from build_desc, since desc_of for these collections leads back to this
  // function and would re-enter the initialisation of desc.
  static const RecordDesc desc = [name] {
    RecordDesc d = build_desc<T>();
    FieldDesc& f = d.fields.at(static_cast<std::size_t>(d.field_index(name)));
    // The stock reader is moved into the wrapper that takes its place, so an item within the bound
    // is read just as before. The description is shared by all threads while the counter is per
    // thread, so parts read at the same time on different threads don't add to each other's count.
    f.read_node = [read = std::move(f.read_node)](ReadContext& ctx, XmlNode node, void* obj) -> MapStatus {
      // The increment comes before the test: item 100,000 still passes, and item 100,001 fails
      // before its record is read.
      if (++resources_read > kMaxResourcesPerPart) {
        return std::unexpected(fmt::format("more than {} resources in one resource part", kMaxResourcesPerPart));
      }
      return read(ctx, node, obj);
    };
    return d;
  }();
  return desc;
}

}  // namespace

template <>
struct Mapping<ColorSpace> {
  static void fields(Fields<ColorSpace>& f) {
    f.attr("@Type", &ColorSpace::type);
    f.attr("@ID", &ColorSpace::id);
    f.attr("@BitsPerComponent", &ColorSpace::bits_per_component, kLenient);
  }
};

template <>
struct Mapping<ColorSpaceCollection> {
  static constexpr auto kItems = &ColorSpaceCollection::color_spaces;
  static void fields(Fields<ColorSpaceCollection>& f) {
    f.list("ColorSpace", &ColorSpaceCollection::color_spaces);
  }
};

namespace {

// Optional in real files: absent reads as "" and "" is not written.
bool has_family_name(const RFont& f) { return !f.family_name.empty(); }
bool has_color_space(const ParamColor& c) { return !c.color_space.empty(); }

}  // namespace

template <>
struct Mapping<RFont> {
  static void fields(Fields<RFont>& f) {
    f.attr("@FamilyName", &RFont::family_name, kDefault).write_if(has_family_name);
    f.attr("@FontName", &RFont::font_name);
    f.attr("@ID", &RFont::id);
    f.attr("@Serif", &RFont::serif, kLenient);
    f.attr("@FixedWidth", &RFont::fixed_width, kLenient);
    f.child("FontFile", &RFont::font_file, kAlways);
  }
};

template <>
struct Mapping<Fonts> {
  static constexpr auto kItems = &Fonts::fonts;
  static void fields(Fields<Fonts>& f) { f.list("Font", &Fonts::fonts); }
};

template <>
struct Mapping<MultiMedia> {
  static void fields(Fields<MultiMedia>& f) {
    f.attr("@ID", &MultiMedia::id);
    f.attr("@Type", &MultiMedia::type);
    f.attr("@Format", &MultiMedia::format, kAlways);
    f.child("MediaFile", &MultiMedia::media_file);
  }
};

template <>
struct Mapping<MultiMediaCollection> {
  static constexpr auto kItems = &MultiMediaCollection::multi_medias;
  static void fields(Fields<MultiMediaCollection>& f) {
    f.list("MultiMedia", &MultiMediaCollection::multi_medias);
  }
};

template <>
struct Mapping<ParamColor> {
  static void fields(Fields<ParamColor>& f) {
    f.attr("@Value", &ParamColor::value);
    f.attr("@ColorSpace", &ParamColor::color_space, kDefault).write_if(has_color_space);
    f.attr("@Alpha", &ParamColor::alpha);
  }
};

template <>
struct Mapping<DrawParam> {
  static void fields(Fields<DrawParam>& f) {
    f.attr("@ID", &DrawParam::id);
    f.attr("@LineWidth", &DrawParam::line_width);
    f.attr("@Relative", &DrawParam::relative);
    f.child("StrokeColor", &DrawParam::stroke_color);
    f.child("FillColor", &DrawParam::fill_color);
    f.attr("@Join", &DrawParam::join, kLenient);
    f.attr("@Cap", &DrawParam::cap, kLenient);
    f.attr("@DashOffset", &DrawParam::dash_offset, kLenient);
    // The list goes through its own pair of functions, one to read and one to write. The template
    // arguments give the type of the member, which may be absent, and then the type of the list
    // itself.
    f.attr_with<std::optional<std::vector<double>>, std::vector<double>>("@DashPattern", &DrawParam::dash_pattern,
                                                                          &read_number_list, &write_number_list, kLenient);
    f.attr("@MiterLimit", &DrawParam::miter_limit, kLenient);
  }
};

// A drawing parameter's colour may paint with a shading or pattern instead of
// a @Value: the record holds plain colours only, so such an element is kept
// as written and the parameter gives no colour of that kind.
template <>
const RecordDesc& desc_of<DrawParam>() {
  static const RecordDesc desc = [] {
    RecordDesc d = build_desc<DrawParam>();
    for (std::string_view name : {"StrokeColor", "FillColor"}) {
      FieldDesc& f = d.fields.at(static_cast<size_t>(d.field_index(name)));
      // Both colour fields get this wrapper, each holding its own stock reader. Returning an empty
      // status after decline() counts as success, so a FillColor with only a shading inside
      // doesn't make the DrawParam fail.
      f.read_node = [read = std::move(f.read_node)](ReadContext& ctx, XmlNode node, void* obj) -> MapStatus {
        if (attribute_of(node, "Value")) return read(ctx, node, obj);
        note_skipped(node, "a colour without Value (shading or pattern) is not held by the model");
        ctx.decline();
        return {};
      };
    }
    return d;
  }();
  return desc;
}

template <>
struct Mapping<DrawParamList> {
  static constexpr auto kItems = &DrawParamList::draw_params;
  static void fields(Fields<DrawParamList>& f) {
    f.list("DrawParam", &DrawParamList::draw_params);
  }
};

template <>
struct Mapping<CompositeGraphicUnit> {
  static void fields(Fields<CompositeGraphicUnit>& f) {
    f.attr("@ID", &CompositeGraphicUnit::id);
    f.attr("@Width", &CompositeGraphicUnit::width);
    f.attr("@Height", &CompositeGraphicUnit::height);
    f.child("Thumbnail", &CompositeGraphicUnit::thumbnail);
    f.child("Substitution", &CompositeGraphicUnit::substitution);
    f.child("Content", &CompositeGraphicUnit::content);
  }
};

template <>
struct Mapping<CompositeGraphicUnits> {
  static constexpr auto kItems = &CompositeGraphicUnits::units;
  static void fields(Fields<CompositeGraphicUnits>& f) {
    f.list("CompositeGraphicUnit", &CompositeGraphicUnits::units);
  }
};

// These specialisations stand ahead of Mapping<Res> because C++ wants an explicit specialisation
// declared before the first use that would instantiate the general template.
template <>
const RecordDesc& desc_of<ColorSpaceCollection>() {
  return counted_collection<ColorSpaceCollection>("ColorSpace");
}
template <>
const RecordDesc& desc_of<Fonts>() {
  return counted_collection<Fonts>("Font");
}
template <>
const RecordDesc& desc_of<MultiMediaCollection>() {
  return counted_collection<MultiMediaCollection>("MultiMedia");
}
template <>
const RecordDesc& desc_of<DrawParamList>() {
  return counted_collection<DrawParamList>("DrawParam");
}
// A unit adds one to the count however many objects its Content holds.
template <>
const RecordDesc& desc_of<CompositeGraphicUnits>() {
  return counted_collection<CompositeGraphicUnits>("CompositeGraphicUnit");
}

// Repeated collections add to the same count: with two Fonts elements of 60,000 fonts each,
// reading fails at font 40,001 of the second.
template <>
struct Mapping<Res> {
  static void fields(Fields<Res>& f) {
    f.attr("@BaseLoc", &Res::base_loc, kAlways);
    // Each collection may be given any number of times, in any order.
    f.collection("ColorSpaces", &Res::color_spaces);
    f.collection("Fonts", &Res::fonts, kAlways);
    f.collection("MultiMedias", &Res::multi_medias);
    f.collection("DrawParams", &Res::draw_params);
    f.collection("CompositeGraphicUnits", &Res::composite_graphic_units);
  }
};

}  // namespace ofd::xml

namespace ofd {

// The counter is reset at the start and not after reading, so a read that failed part way leaves
// nothing behind for the next one. Without the reset, two parts of 60,000 resources read in turn
// on one thread would make the second fail.
template <>
Result<Res> from_ofd_xml<Res>(std::string_view text) {
  xml::resources_read = 0;
  return xml::read_part<Res>(text);
}

template <>
Result<std::string> to_ofd_xml<Res>(const Res& record) {
  return xml::write_part(record, "Res");
}

// An absent record gives a finished part with no Res element, while a present but empty Res still
// goes through write_part and gets its root.
template <>
Result<std::string> to_ofd_xml<std::optional<Res>>(const std::optional<Res>& record) {
  if (!record) return xml::finish_part("");
  return to_ofd_xml(*record);
}

}  // namespace ofd
