// Shadings: the colour gradients a colour element may paint with in place
// of its plain colour. Axial and radial shadings run their colour segments
// along an axis or between two circles; Gouraud shadings colour triangles
// by their corners, given as a free list of points (GouraudShd) or as a
// lattice of rows (LaGouraudShd). Every field is optional, as read: a
// shading that cannot be drawn is the renderer's business, never a reason
// to refuse the part it stands in.
#ifndef OFD_MODEL_SHADING_H_
#define OFD_MODEL_SHADING_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "ofd/model/color_value.h"
#include "ofd/xml/kept_xml.h"

namespace ofd {

// A point of a shading ("x y" in the text of @StartPoint, @EndPoint).
struct ShadingPosition {
  double x = 0;
  double y = 0;

  bool operator==(const ShadingPosition&) const = default;
};

// How an axial or radial shading repeats along its axis: once (Direct),
// every @MapUnit (Repeat), or every @MapUnit mirrored each other time.
enum class ShadingMapType { kDirect, kRepeat, kReflect };

// Element Segment: one colour of the gradient, at @Position (0 at the
// start, 1 at the end; absent: spread evenly).
struct ShadingSegment {
  std::optional<double> position;  // @Position
  std::optional<ColorValue> color;  // Color

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const ShadingSegment&) const = default;
};

// @Extend of axial and radial shadings: 0 paints nothing beyond either end,
// 1 continues the start colour before the start, 2 the end colour past the
// end, 3 both.
struct AxialShading {
  std::optional<ShadingMapType> map_type;  // @MapType
  std::optional<double> map_unit;          // @MapUnit
  std::optional<std::uint32_t> extend;     // @Extend
  std::optional<ShadingPosition> start_point;  // @StartPoint
  std::optional<ShadingPosition> end_point;    // @EndPoint
  std::vector<ShadingSegment> segments;        // Segment

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const AxialShading&) const = default;
};

// From the circle at @StartPoint with @StartRadius to the one at @EndPoint
// with @EndRadius; @Eccentricity and @Angle make the circles ellipses.
struct RadialShading {
  std::optional<ShadingMapType> map_type;  // @MapType
  std::optional<double> map_unit;          // @MapUnit
  std::optional<double> eccentricity;      // @Eccentricity
  std::optional<double> angle;             // @Angle
  std::optional<ShadingPosition> start_point;  // @StartPoint
  std::optional<double> start_radius;          // @StartRadius
  std::optional<ShadingPosition> end_point;    // @EndPoint
  std::optional<double> end_radius;            // @EndRadius
  std::optional<std::uint32_t> extend;         // @Extend
  std::vector<ShadingSegment> segments;        // Segment

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const RadialShading&) const = default;
};

// Element Point of a Gouraud shading: a corner with its colour. In a free
// list, @EdgeFlag says which triangle the point makes: 0 begins a new one
// with the next two points, 1 makes one with the last two points, 2 with
// the first and last points of the last triangle.
struct GouraudPoint {
  std::optional<double> x;                 // @X
  std::optional<double> y;                 // @Y
  std::optional<std::uint32_t> edge_flag;  // @EdgeFlag
  std::optional<ColorValue> color;         // Color

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const GouraudPoint&) const = default;
};

// @Extend 1 paints the area outside the triangles with BackColor.
struct GouraudShading {
  std::optional<std::uint32_t> extend;    // @Extend
  std::vector<GouraudPoint> points;       // Point
  std::optional<ColorValue> back_color;   // BackColor

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const GouraudShading&) const = default;
};

// The points row by row, @VerticesPerRow to a row; each four neighbours
// make two triangles.
struct LaGouraudShading {
  std::optional<std::uint32_t> vertices_per_row;  // @VerticesPerRow
  std::optional<std::uint32_t> extend;            // @Extend
  std::vector<GouraudPoint> points;               // Point
  std::optional<ColorValue> back_color;           // BackColor

  KeptXml kept;  // what the element held beyond these fields

  bool operator==(const LaGouraudShading&) const = default;
};

}  // namespace ofd

#endif  // OFD_MODEL_SHADING_H_
