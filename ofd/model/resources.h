// Records of a public or document resource part (root element Res): colour
// spaces, fonts, media files and drawing parameters that page content refers
// to by ID. Read and written with from_ofd_xml<Res> / to_ofd_xml<Res> (an
// absent Res writes the declaration alone). Font and media bytes live in
// memory only; the package code fills them.
#ifndef OFD_MODEL_RESOURCES_H_
#define OFD_MODEL_RESOURCES_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ofd/model/content_object.h"
#include "ofd/model/font_metrics.h"
#include "ofd/xml/ofd_xml.h"
#include "ofd/xml/kept_xml.h"

namespace ofd {

struct ColorSpace {
  std::string type;  // @Type, compared as text ("RGB", "CMYK", "Gray", ...)
  std::string id;    // @ID
  std::optional<std::uint32_t> bits_per_component;
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const ColorSpace&) const = default;
};

// Element ColorSpaces.
struct ColorSpaceCollection {
  std::vector<ColorSpace> color_spaces;  // ColorSpace elements
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const ColorSpaceCollection&) const = default;
};

// One font resource (element Font).
struct RFont {
  std::string family_name;               // @FamilyName; "" when absent (not written)
  std::string font_name;                 // @FontName
  std::string id;                        // @ID
  std::optional<std::string> font_file;  // FontFile, relative to Res::base_loc; always written
  std::optional<bool> serif;             // @Serif
  std::optional<bool> fixed_width;       // @FixedWidth
  FontMetrics metrics;                   // memory only
  std::optional<std::vector<std::uint8_t>> data;  // memory only: the font file's bytes
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const RFont&) const = default;
};

// Element Fonts.
struct Fonts {
  std::vector<RFont> fonts;  // Font elements
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const Fonts&) const = default;
};

struct MultiMedia {
  std::string id;                     // @ID
  std::string type;                   // @Type; "Image" makes the loader read the file
  std::optional<std::string> format;  // @Format, always written
  std::string media_file;             // MediaFile
  std::optional<std::vector<std::uint8_t>> data;  // memory only
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const MultiMedia&) const = default;
};

// Element MultiMedias.
struct MultiMediaCollection {
  std::vector<MultiMedia> multi_medias;  // MultiMedia elements
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const MultiMediaCollection&) const = default;
};

// A colour of a drawing parameter: its value text and the @ID of a
// ColorSpace of the same Res.
struct ParamColor {
  std::string value;            // @Value
  std::string color_space;      // @ColorSpace; "" when absent (not written)
  std::optional<double> alpha;  // @Alpha, 0 (transparent) to 255
  KeptXml kept;                 // what the element held beyond these fields
  bool operator==(const ParamColor&) const = default;
};

struct DrawParam {
  std::uint32_t id = 0;  // @ID, compared by value with a layer's @DrawParam
  std::optional<float> line_width;
  std::optional<std::uint32_t> relative;  // @ID of the parameter to inherit from
  std::optional<ParamColor> stroke_color;
  std::optional<ParamColor> fill_color;
  std::optional<LineJoin> join;                     // @Join
  std::optional<LineCap> cap;                       // @Cap
  std::optional<double> dash_offset;                // @DashOffset
  std::optional<std::vector<double>> dash_pattern;  // @DashPattern, a number list
  std::optional<double> miter_limit;                // @MiterLimit
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const DrawParam&) const = default;
};

// Element DrawParams: reading needs at least one DrawParam; an empty list is
// left out when written.
struct DrawParamList {
  std::vector<DrawParam> draw_params;
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const DrawParamList&) const = default;
};

// The objects of a composite graphic unit (element Content).
struct UnitContent {
  std::vector<ContentObject> objects;
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const UnitContent&) const = default;
};

// A drawing that CompositeObject elements with its @ID as their @ResourceID
// place on pages: its objects in a Width x Height space of its own.
struct CompositeGraphicUnit {
  std::string id;  // @ID
  double width = 0;
  double height = 0;
  std::optional<std::string> thumbnail;     // Thumbnail: ID of an image resource
  std::optional<std::string> substitution;  // Substitution: ID of an image resource
  UnitContent content;
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const CompositeGraphicUnit&) const = default;
};

// Element CompositeGraphicUnits.
struct CompositeGraphicUnits {
  std::vector<CompositeGraphicUnit> units;  // CompositeGraphicUnit elements
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const CompositeGraphicUnits&) const = default;
};

// The most resources (colour spaces, fonts, media, drawing parameters and
// graphic units together) one resource part may hold: a part past it fails
// to read. Each costs a record many times the size of its element, and
// real parts hold hundreds.
inline constexpr std::size_t kMaxResourcesPerPart = 100'000;

// The root record of a resource part.
struct Res {
  std::optional<std::string> base_loc;  // @BaseLoc, always written
  std::optional<ColorSpaceCollection> color_spaces;
  std::optional<Fonts> fonts;  // always written (empty Fonts when absent)
  std::optional<MultiMediaCollection> multi_medias;
  std::optional<DrawParamList> draw_params;
  std::optional<CompositeGraphicUnits> composite_graphic_units;
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const Res&) const = default;
};

}  // namespace ofd

#endif  // OFD_MODEL_RESOURCES_H_
