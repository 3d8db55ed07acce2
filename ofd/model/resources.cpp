#include "ofd/model/resources.h"

#include "ofd/model/internal/content_mapping.h"
#include "ofd/xml/internal/part_io.h"
#include "ofd/xml/internal/record_mapping.h"

namespace ofd::xml {

template <>
struct Mapping<ColorSpace> {
  static void fields(Fields<ColorSpace>& f) {
    f.attr("@Type", &ColorSpace::type);
    f.attr("@ID", &ColorSpace::id);
    f.attr("@BitsPerComponent", &ColorSpace::bits_per_component);
  }
};

template <>
struct Mapping<ColorSpaceCollection> {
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
    f.child("FontFile", &RFont::font_file, kAlways);
  }
};

template <>
struct Mapping<Fonts> {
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
    f.attr_with<std::optional<std::vector<double>>, std::vector<double>>("@DashPattern", &DrawParam::dash_pattern,
                                                                          &read_number_list, &write_number_list, kLenient);
    f.attr("@MiterLimit", &DrawParam::miter_limit, kLenient);
  }
};

template <>
struct Mapping<DrawParamList> {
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
  static void fields(Fields<CompositeGraphicUnits>& f) {
    f.list("CompositeGraphicUnit", &CompositeGraphicUnits::units);
  }
};


template <>
struct Mapping<Res> {
  static void fields(Fields<Res>& f) {
    f.attr("@BaseLoc", &Res::base_loc, kAlways);
    // Real parts repeat a collection element; the items are gathered in order.
    f.child("ColorSpaces", &Res::color_spaces, kMerge);
    f.child("Fonts", &Res::fonts, kAlways | kMerge);
    f.child("MultiMedias", &Res::multi_medias, kMerge);
    f.child("DrawParams", &Res::draw_params, kMerge);
    f.child("CompositeGraphicUnits", &Res::composite_graphic_units, kMerge);
  }
};

}  // namespace ofd::xml

namespace ofd {

template <>
Result<Res> from_ofd_xml<Res>(std::string_view text) {
  return xml::read_part<Res>(text);
}

template <>
Result<std::string> to_ofd_xml<Res>(const Res& record) {
  return xml::write_part(record, "Res");
}

template <>
Result<std::string> to_ofd_xml<std::optional<Res>>(const std::optional<Res>& record) {
  if (!record) return xml::finish_part("");
  return to_ofd_xml(*record);
}

}  // namespace ofd
