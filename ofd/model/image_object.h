// Image objects: a placed image naming an image resource, with the
// in-memory image properties the renderer and the drawing tools use.
#ifndef OFD_MODEL_IMAGE_OBJECT_H_
#define OFD_MODEL_IMAGE_OBJECT_H_

#include <cstdint>
#include <optional>
#include <string>

#include "ofd/base/result.h"
#include "ofd/model/clips.h"
#include "ofd/types/boundary.h"
#include "ofd/types/matrix.h"
#include "ofd/xml/kept_xml.h"

namespace ofd {

enum class BlendMode {
  kNormal,
  kMultiply,
  kScreen,
  kOverlay,
  kDarken,
  kLighten,
  kColorDodge,
  kColorBurn,
  kHardLight,
  kSoftLight,
  kDifference,
  kExclusion,
  kHue,
  kSaturation,
  kColor,
  kLuminosity,
};

enum class ImageFormat { kJpeg, kPng, kGif, kBmp, kTiff, kJpeg2000, kSvg, kWebP };

struct ClipArea {
  std::string data;
  bool operator==(const ClipArea&) const = default;
};

struct Clip {
  std::string id;
  ClipArea area;
  bool operator==(const Clip&) const = default;
};

// Properties of the shown image; not in the XML.
struct ImageData {
  std::string resource_id;
  std::optional<bool> substitution = false;
  std::optional<bool> image_mask = false;
  std::optional<std::uint32_t> bits_per_component = 8;
  std::optional<std::string> color_space = std::string("RGB");
  std::optional<std::uint32_t> width;
  std::optional<std::uint32_t> height;
  std::optional<std::string> compression;
  std::optional<ImageFormat> format;
  std::optional<std::string> profile;
  std::optional<double> x_resolution = 72.0;
  std::optional<double> y_resolution = 72.0;

  bool operator==(const ImageData&) const = default;
};

struct ImageObject {
  std::string id;
  std::string boundary;  // box text, parsed on demand
  std::string resource_id;
  std::optional<std::string> ctm_str;
  std::optional<Matrix> ctm;
  ImageData image_data;
  std::optional<Clip> clip;
  std::optional<double> opacity;
  std::optional<BlendMode> blend_mode;
  std::optional<std::string> image_base64;
  std::string image_name;
  std::optional<std::string> draw_param;  // @DrawParam: ID of a drawing parameter
  std::optional<double> alpha;            // @Alpha, 0 (transparent) to 255
  std::optional<Clips> clips;

  [[nodiscard]] Result<Boundary> box() const;
  void set_boundary(const Boundary& box);

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const ImageObject&) const = default;
};

}  // namespace ofd

#endif  // OFD_MODEL_IMAGE_OBJECT_H_
