// ContentBuilder: makes the content objects that the page view inserts from
// user input: a path object from a drawn shape, a text object from a typed
// text and its box, an image object from an image file's bytes. Colours,
// widths and font flags come from a copy of the drawing style taken when
// the builder is made; a handler makes one builder per insertion.
//
// The identifiers given here ("path_1000_1a2b") serve only until the object
// is added: the add-object command gives it the page's next identifier and
// registers its font or image resource.
#ifndef APP_COMPONENTS_DRAWING_CONTENT_BUILDER_H_
#define APP_COMPONENTS_DRAWING_CONTENT_BUILDER_H_

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/components/drawing/point.h"
#include "app/state/app_state.h"
#include "app/state/draw_tool.h"
#include "ofd/model/content_object.h"
#include "ofd/types/boundary.h"

namespace app {

struct ContentBuilder {
  DrawStyle style;
  // Content hash of image bytes → the image resource identifier made for them.
  std::map<std::string, std::string> image_resources;
  std::uint32_t next_id = 1000;

  // A builder over `style`, numbering from 1000.
  static ContentBuilder create(DrawStyle style);

  // Returns "{kind}_{next_id}_{first four characters of a new UUID}" and
  // counts `next_id` up.
  std::string new_object_id(std::string_view kind);

  // Returns a path object drawing the shape of `tool` through `points`,
  // its data relative to the origin of `box`; nothing without points or
  // when the shape gives no path data. A box that is not valid is replaced
  // by the points' box widened by twice the style's stroke width (clamped
  // at 0 on the left and top). A width that is not positive takes the
  // style's.
  std::optional<ofd::ContentObject> build_path_object(std::span<const Point> points, DrawTool tool,
                                                      const std::string& stroke_color,
                                                      const std::optional<std::string>& fill_color,
                                                      double stroke_width, const ofd::Boundary& box);

  // Returns a text object holding `text` in `box` with the given font
  // family and size in points (the style's), written as millimetres; the
  // characters are measured at that size for their advances.
  ofd::ContentObject build_text_object(const std::string& text, const ofd::Boundary& box,
                                       const std::string& font_family, double font_points);

  // Returns an image object showing the image file's bytes in `box`, its
  // resource named by the content of the bytes (two equal images built on
  // one builder share it); nothing for empty bytes. The image is placed
  // unrotated whatever `rotation` says (every caller passes 0).
  std::optional<ofd::ContentObject> build_image_object(std::span<const std::uint8_t> bytes,
                                                       const ofd::Boundary& box, double rotation,
                                                       std::string_view extension);
};

}  // namespace app

#endif  // APP_COMPONENTS_DRAWING_CONTENT_BUILDER_H_
