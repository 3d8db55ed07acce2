/*
 * Maps colour elements, and the shadings and tiling patterns inside them, to records and back. The
 * `fields` functions list which attributes and children each record takes; the `desc_of`
 * specializations turn six of those lists into descriptors once, on first use, and then patch
 * single entries by name where a list is not enough. Control can come round in a circle: a colour
 * reads a paint, the paint reads segments or points, and those read colours again, while a pattern
 * cell reads page objects. The patched callbacks therefore look up other descriptors when they
 * run, not while their own is being built.
 */
#include "ofd/model/internal/paint_mapping.h"

#include <cstdlib>
#include <variant>

#include <pugixml.hpp>

#include "ofd/base/number_text.h"
#include "ofd/base/unicode_space.h"
#include "ofd/model/internal/content_mapping.h"

namespace ofd::xml {

// The count is checked before any number is parsed, so "0 1.5" gives x = 0 and y = 1.5, while "1"
// and "1 2 3" both fail with the same message. If both numbers are bad, the error is that of the
// first.
MapResult<ShadingPosition> ValueText<ShadingPosition>::read(std::string_view text) {
  const auto tokens = split_unicode_space(text);
  if (tokens.size() != 2) return std::unexpected(std::string("a point needs two numbers"));
  auto x = parse_f64(tokens[0]);
  if (!x) return std::unexpected(std::move(x).error());
  auto y = parse_f64(tokens[1]);
  if (!y) return std::unexpected(std::move(y).error());
  return ShadingPosition{*x, *y};
}

std::string ValueText<ShadingPosition>::write(const ShadingPosition& p) {
  return format_f64(p.x) + " " + format_f64(p.y);
}

// @Value is listed here as an ordinary required field; the case where it may be missing is added
// in `desc_of<ColorValue>`. Of the three attributes only @Alpha is lenient. The paint has no entry
// here, because several element names share one member.
void Mapping<ColorValue>::fields(Fields<ColorValue>& f) {
  f.attr("@Value", &ColorValue::value);
  f.attr("@ColorSpace", &ColorValue::color_space_id);
  f.attr("@Alpha", &ColorValue::alpha, kLenient);
}

// A Position that is no number leaves the member empty instead of failing the segment, and of two
// Color children the first is held.
void Mapping<ShadingSegment>::fields(Fields<ShadingSegment>& f) {
  f.attr("@Position", &ShadingSegment::position, kLenient);
  f.child("Color", &ShadingSegment::color, kKeepRepeats);
}

void Mapping<AxialShading>::fields(Fields<AxialShading>& f) {
  f.attr("@MapType", &AxialShading::map_type, kLenient);
  f.attr("@MapUnit", &AxialShading::map_unit, kLenient);
  f.attr("@Extend", &AxialShading::extend, kLenient);
  f.attr("@StartPoint", &AxialShading::start_point, kLenient);
  f.attr("@EndPoint", &AxialShading::end_point, kLenient);
  f.list("Segment", &AxialShading::segments);
}

void Mapping<RadialShading>::fields(Fields<RadialShading>& f) {
  f.attr("@MapType", &RadialShading::map_type, kLenient);
  f.attr("@MapUnit", &RadialShading::map_unit, kLenient);
  f.attr("@Eccentricity", &RadialShading::eccentricity, kLenient);
  f.attr("@Angle", &RadialShading::angle, kLenient);
  f.attr("@StartPoint", &RadialShading::start_point, kLenient);
  f.attr("@StartRadius", &RadialShading::start_radius, kLenient);
  f.attr("@EndPoint", &RadialShading::end_point, kLenient);
  f.attr("@EndRadius", &RadialShading::end_radius, kLenient);
  f.attr("@Extend", &RadialShading::extend, kLenient);
  f.list("Segment", &RadialShading::segments);
}

void Mapping<GouraudPoint>::fields(Fields<GouraudPoint>& f) {
  f.attr("@X", &GouraudPoint::x, kLenient);
  f.attr("@Y", &GouraudPoint::y, kLenient);
  f.attr("@EdgeFlag", &GouraudPoint::edge_flag, kLenient);
  f.child("Color", &GouraudPoint::color, kKeepRepeats);
}

void Mapping<GouraudShading>::fields(Fields<GouraudShading>& f) {
  f.attr("@Extend", &GouraudShading::extend, kLenient);
  f.list("Point", &GouraudShading::points);
  f.child("BackColor", &GouraudShading::back_color, kKeepRepeats);
}

void Mapping<LaGouraudShading>::fields(Fields<LaGouraudShading>& f) {
  f.attr("@VerticesPerRow", &LaGouraudShading::vertices_per_row, kLenient);
  f.attr("@Extend", &LaGouraudShading::extend, kLenient);
  f.list("Point", &LaGouraudShading::points);
  f.child("BackColor", &LaGouraudShading::back_color, kKeepRepeats);
}

// The content entry goes into the descriptor under the name "$value", by which
// `desc_of<PatternCell>` finds it again to replace its reading and writing.
void Mapping<PatternCell>::fields(Fields<PatternCell>& f) {
  f.attr("@Thumbnail", &PatternCell::thumbnail);
  f.content(&PatternCell::objects, kDefault);
}

void Mapping<Pattern>::fields(Fields<Pattern>& f) {
  f.attr("@Width", &Pattern::width, kLenient);
  f.attr("@Height", &Pattern::height, kLenient);
  f.attr("@XStep", &Pattern::x_step, kLenient);
  f.attr("@YStep", &Pattern::y_step, kLenient);
  f.attr("@ReflectMethod", &Pattern::reflect_method, kLenient);
  f.attr("@RelativeTo", &Pattern::relative_to, kLenient);
  f.attr("@CTM", &Pattern::ctm, kLenient);
  f.child("CellContent", &Pattern::cell, kKeepRepeats);
}

// Looks at direct children only and compares names without their prefix, so a prefixed Pattern
// counts as well. It tells that such an element stands there, not that it would read.
bool has_paint_child(XmlNode node) {
  for (pugi::xml_node c = pugi::xml_node(node.raw).first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    const std::string_view name = after_colon(c.name());
    for (std::string_view paint : kColorPaintNames) {
      if (name == paint) return true;
    }
  }
  return false;
}

namespace {

// The reference points into `d.fields`, so it must not be used after another field has been pushed
// onto the descriptor.
FieldDesc& field_named(RecordDesc& d, std::string_view name) {
  const int i = d.field_index(name);
  if (i < 0) std::abort();  // a mapping above lost a field: a programming error
  return d.fields[static_cast<std::size_t>(i)];
}

// A colour's paint child: one field per kind, all reading into the one
// paint. The first paint child holds; any later one is kept as written. The
// first field writes the paint, whatever its kind.
void add_paint_fields(RecordDesc& d) {
  // Taken before the loop adds anything: the index of the first paint field, which the readers of
  // all kinds report as their writer.
  const int first = static_cast<int>(d.fields.size());
  for (std::size_t i = 0; i < kColorPaintNames.size(); ++i) {
    FieldDesc f;
    f.name = kColorPaintNames[i];
    f.local = kColorPaintNames[i];
    f.form = FieldForm::kChild;
    f.by_node = true;
    f.keep_repeats = true;
    // `i` and `first` are captured by value because the callback lives on in the descriptor long
    // after the loop has ended.
    f.read_node = [i, first](ReadContext& ctx, XmlNode node, void* obj) -> MapStatus {
      auto& colour = *static_cast<ColorValue*>(obj);
      // Each kind has its own field, so a Pattern after a RadialShd arrives through a different
      // callback. The shared `paint` member is what shows that the place is already taken.
      if (colour.paint) {
        ctx.decline();
        return {};
      }
      // Read into a local first, so a failure leaves the colour without a paint rather than with
      // half of one. `i` chooses the alternative here and `index()` chooses the name when writing,
      // so the names and the variant's alternatives must stay in the same order.
      ColorPaint paint;
      if (MapStatus st = detail::read_variant(ctx, node, i, paint); !st) return st;
      colour.paint = std::move(paint);
      // Whatever kind was read, field `first` writes it. The context has to know this, since this
      // kind's own field may write nothing.
      ctx.written_by(first);
      return {};
    };
    if (i == 0) {
      f.write = [](Writer& w, const void* obj) -> MapStatus {
        const auto& colour = *static_cast<const ColorValue*>(obj);
        if (!colour.paint) return {};
        return std::visit(
            [&](const auto& alt) -> MapStatus {
              using A = std::remove_cvref_t<decltype(alt)>;
              return w.record(desc_of<A>(), kColorPaintNames[colour.paint->value.index()], &alt);
            },
            colour.paint->value);
      };
    } else {
      // The first field has already written the paint; a write here would put it out a second
      // time.
      f.write = [](Writer&, const void*) -> MapStatus { return {}; };
    }
    d.fields.push_back(std::move(f));
  }
}

// The colours inside shadings: @Value may be left out (it reads as "", a
// black the shading's own rules may never use).
const RecordDesc& colour_without_value_desc() {
  static const RecordDesc desc = [] {
    // A copy, so that the wider waiver stays within shadings: an ordinary FillColor with neither
    // @Value nor a paint still fails. The copy also carries the paint fields, so a colour inside a
    // shading can itself hold a paint.
    RecordDesc d = desc_of<ColorValue>();
    field_named(d, "@Value").waived = [](const void*) { return true; };
    return d;
  }();
  return desc;
}

// Replaces only how the child `name` is read; its writing stays as the list built it. The
// descriptor does not carry the type T, so `d` must be the one of the record that `member` belongs
// to, or the cast in the callback goes to the wrong type.
template <class T>
void read_colour_without_value(RecordDesc& d, std::string_view name, std::optional<ColorValue> T::*member) {
  field_named(d, name).read_node = [member](ReadContext& ctx, XmlNode node, void* obj) -> MapStatus {
    // The member is set only after the whole colour has read, so an error leaves it as it was.
    ColorValue colour;
    if (MapStatus st = read_record(ctx, colour_without_value_desc(), node, &colour, &desc_of<ColorValue>()); !st) {
      return st;
    }
    static_cast<T*>(obj)->*member = std::move(colour);
    return {};
  };
}

}  // namespace

// The waiver is a question put to the object: a FillColor holding just a RadialShd passes with an
// empty value, one holding just an unknown child is refused for its missing @Value.
template <>
const RecordDesc& desc_of<ColorValue>() {
  static const RecordDesc desc = [] {
    RecordDesc d = build_desc<ColorValue>();
    field_named(d, "@Value").waived = [](const void* obj) {
      return static_cast<const ColorValue*>(obj)->paint.has_value();
    };
    add_paint_fields(d);
    return d;
  }();
  return desc;
}

// The list alone would read Color with the ordinary colour rules and refuse a `<Color/>`; the
// patch lets it read with an empty value.
template <>
const RecordDesc& desc_of<ShadingSegment>() {
  static const RecordDesc desc = [] {
    RecordDesc d = build_desc<ShadingSegment>();
    read_colour_without_value(d, "Color", &ShadingSegment::color);
    return d;
  }();
  return desc;
}

template <>
const RecordDesc& desc_of<GouraudPoint>() {
  static const RecordDesc desc = [] {
    RecordDesc d = build_desc<GouraudPoint>();
    read_colour_without_value(d, "Color", &GouraudPoint::color);
    return d;
  }();
  return desc;
}

// Only BackColor needs the patch here. The colours of the points are covered by the descriptor of
// `GouraudPoint`.
template <>
const RecordDesc& desc_of<GouraudShading>() {
  static const RecordDesc desc = [] {
    RecordDesc d = build_desc<GouraudShading>();
    read_colour_without_value(d, "BackColor", &GouraudShading::back_color);
    return d;
  }();
  return desc;
}

template <>
const RecordDesc& desc_of<LaGouraudShading>() {
  static const RecordDesc desc = [] {
    RecordDesc d = build_desc<LaGouraudShading>();
    read_colour_without_value(d, "BackColor", &LaGouraudShading::back_color);
    return d;
  }();
  return desc;
}

// The cell shares the reading and writing of page content with layers, so a change to
// `read_content_element` or `write_writable` changes patterns too.
template <>
const RecordDesc& desc_of<PatternCell>() {
  static const RecordDesc desc = [] {
    RecordDesc d = build_desc<PatternCell>();
    FieldDesc& f = field_named(d, "$value");
    // Called with one child element at a time, each call adding to the same list, so the objects
    // keep the order of the elements.
    f.read_node = [](ReadContext& ctx, XmlNode node, void* obj) -> MapStatus {
      return read_content_element(ctx, node, static_cast<PatternCell*>(obj)->objects);
    };
    // Objects that would not read back are left out here, for instance a text object without a
    // run.
    f.write = [](Writer& w, const void* obj) -> MapStatus {
      return write_writable(w, static_cast<const PatternCell*>(obj)->objects);
    };
    return d;
  }();
  return desc;
}

}  // namespace ofd::xml
