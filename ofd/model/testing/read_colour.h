// Test helper: a colour element (its XML text, "ofd:" prefixes or none)
// read the way a page reads a path's FillColor, with the shading or
// pattern it holds.
#ifndef OFD_MODEL_TESTING_READ_COLOUR_H_
#define OFD_MODEL_TESTING_READ_COLOUR_H_

#include <optional>
#include <string>

#include "ofd/model/color_value.h"
#include "ofd/model/page.h"
#include "ofd/xml/ofd_xml.h"

namespace ofd::testing {

// Returns the path's fill colour, or none when the reader did not hold it
// (or the page did not read).
inline std::optional<ColorValue> read_fill_colour(const std::string& colour_xml) {
  const std::string page =
      "<ofd:Page xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:Area><ofd:PhysicalBox>0 0 10 10</ofd:PhysicalBox>"
      "</ofd:Area><ofd:Content><ofd:Layer ID=\"1\"><ofd:PathObject ID=\"2\" Boundary=\"0 0 1 1\">" +
      colour_xml + "<ofd:AbbreviatedData>M 0 0</ofd:AbbreviatedData></ofd:PathObject></ofd:Layer></ofd:Content>"
                   "</ofd:Page>";
  auto read = from_ofd_xml<Page>(page);
  if (!read || !read->content || read->content->layers.empty() || read->content->layers[0].objects.empty()) {
    return std::nullopt;
  }
  const auto* path = read->content->layers[0].objects[0].get_if<PathObject>();
  return path ? path->fill_color : std::nullopt;
}

// The same for a paint element (a shading or Pattern) behind the stand-in
// Value "0 0 0".
inline std::optional<ColorValue> read_paint(const std::string& paint_xml) {
  return read_fill_colour("<ofd:FillColor Value=\"0 0 0\">" + paint_xml + "</ofd:FillColor>");
}

}  // namespace ofd::testing

#endif  // OFD_MODEL_TESTING_READ_COLOUR_H_
