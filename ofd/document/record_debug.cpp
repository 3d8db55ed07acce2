/*
 * Turns model records into debug text, one debug_form overload per record type. Each overload
 * hands its fields, already turned into strings, to a DebugRecord, and nested records go through
 * their own overload, so an Annotation reaches down through its Appearance to text, path and image
 * objects and their fonts, colours and matrices. The small helpers at the top settle how strings,
 * flags, numbers, lists and absent values are shown, so that a kind of value looks the same in
 * each record. Nothing here changes a record or keeps state between calls.
 */
#include "ofd/document/record_debug.h"

#include <array>
#include <string_view>

#include "ofd/document/debug_text.h"
#include "ofd/model/style_names.h"

namespace ofd {
namespace {

// Variant names of the enumerations, in declaration order (keep in sync).
constexpr std::array<std::string_view, 8> kImageFormatNames = {
    "Jpeg", "Png", "Gif", "Bmp", "Tiff", "Jpeg2000", "Svg", "WebP"};
// kWebP has value 7, and 7 + 1 matches the 8 names. The assert checks the count only: swapping two
// names still compiles, and an enumerator added after kWebP goes unnoticed until the assert names
// it as the new last one.
static_assert(static_cast<std::size_t>(ImageFormat::kWebP) + 1 == kImageFormatNames.size());
constexpr std::array<std::string_view, 7> kTextAlignNames = {"Left", "Center", "Right", "Justify",
                                                             "Top",  "Middle", "Bottom"};
// Horizontal and vertical alignments share this one enumeration, so the table holds both sets,
// from Left at 0 to Bottom at 6.
static_assert(static_cast<std::size_t>(TextAlign::kBottom) + 1 == kTextAlignNames.size());
constexpr std::array<std::string_view, 3> kTextDirectionNames = {
    "Horizontal", "VerticalLeftToRight", "VerticalRightToLeft"};
static_assert(static_cast<std::size_t>(TextDirection::kVerticalRightToLeft) + 1 ==
              kTextDirectionNames.size());

// Uses the enumerator's value as the index, with no range check: `value` must be one of the
// enumerators the table covers. The names go out without quotes, unlike the text fields.
template <std::size_t N, class E>
std::string name_of(const std::array<std::string_view, N>& names, E value) {
  return std::string(names[static_cast<std::size_t>(value)]);
}

// Both plain and optional strings pass through here, so a change to how text is quoted needs
// making only once.
std::string text(const std::string& s) { return debug_quoted(s); }
std::string opt_text(const std::optional<std::string>& s) { return debug_optional(s, text); }
std::string opt_flag(const std::optional<bool>& b) { return debug_optional(b, debug_flag); }
std::string opt_f64(const std::optional<double>& v) { return debug_optional(v, debug_f64); }
// Serves whole numbers of different types. to_string promotes a narrow integer to int, so even a
// byte-wide N prints as digits and not as a character.
template <class N>
std::string opt_whole(const std::optional<N>& v) {
  return debug_optional(v, [](N n) { return std::to_string(n); });
}
std::string f64_list(const std::vector<double>& v) { return debug_list(v, debug_f64); }
// The unqualified debug_form call depends on R, so the overload is looked up when the template is
// instantiated, by the record's type. That lets this helper stand above the overloads and serve
// each optional nested record.
template <class R>
std::string opt_form(const std::optional<R>& v) {
  return debug_optional(v, [](const R& r) { return debug_form(r); });
}

}  // namespace

std::string debug_form(const Boundary& box) {
  return DebugRecord("Boundary")
      .field("x", debug_f64(box.x))
      .field("y", debug_f64(box.y))
      .field("width", debug_f64(box.width))
      .field("height", debug_f64(box.height))
      .str();
}

// Shows the matrix twice over: ctm_str is the optional text kept with it, and a to f are the
// numbers. Printing both lets a mismatch between them be seen.
std::string debug_form(const Matrix& m) {
  return DebugRecord("Matrix")
      .field("ctm_str", opt_text(m.ctm_str))
      .field("a", debug_f64(m.a))
      .field("b", debug_f64(m.b))
      .field("c", debug_f64(m.c))
      .field("d", debug_f64(m.d))
      .field("e", debug_f64(m.e))
      .field("f", debug_f64(m.f))
      .str();
}

// The colour formats itself; this overload exists so that opt_form can treat a colour like the
// other records.
std::string debug_form(const ColorValue& color) { return color.debug_string(); }

std::string debug_form(const ClipArea& area) {
  return DebugRecord("ClipArea").field("data", text(area.data)).str();
}

std::string debug_form(const Clip& clip) {
  return DebugRecord("Clip").field("id", text(clip.id)).field("area", debug_form(clip.area)).str();
}

// Apart from resource_id, each field here is optional and goes through a helper that takes the
// optional itself, so an absent value is never dereferenced.
std::string debug_form(const ImageData& d) {
  return DebugRecord("ImageData")
      .field("resource_id", text(d.resource_id))
      .field("substitution", opt_flag(d.substitution))
      .field("image_mask", opt_flag(d.image_mask))
      .field("bits_per_component", opt_whole(d.bits_per_component))
      .field("color_space", opt_text(d.color_space))
      .field("width", opt_whole(d.width))
      .field("height", opt_whole(d.height))
      .field("compression", opt_text(d.compression))
      .field("format", debug_optional(d.format, [](ImageFormat f) { return name_of(kImageFormatNames, f); }))
      .field("profile", opt_text(d.profile))
      .field("x_resolution", opt_f64(d.x_resolution))
      .field("y_resolution", opt_f64(d.y_resolution))
      .str();
}

// `boundary` is the object's text and is quoted as it stands, not parsed into a Boundary record.
// The matrix again appears both as text (ctm_str) and as a nested record (ctm).
std::string debug_form(const ImageObject& o) {
  return DebugRecord("ImageObject")
      .field("id", text(o.id))
      .field("boundary", text(o.boundary))
      .field("resource_id", text(o.resource_id))
      .field("ctm_str", opt_text(o.ctm_str))
      .field("ctm", opt_form(o.ctm))
      .field("image_data", debug_form(o.image_data))
      .field("clip", opt_form(o.clip))
      .field("opacity", opt_f64(o.opacity))
      .field("blend_mode", debug_optional(o.blend_mode, [](BlendMode b) { return std::string(blend_mode_name(b)); }))
      .field("image_base64", debug_optional(o.image_base64, [](const std::string& bytes) {
               // The string holds bytes, listed as numbers. Where char is signed, byte 0x89 is
               // -119 and widens to 4294967177 in a 32-bit unsigned; the mask below brings it back
               // to 137. Without it, bytes from 0x80 up would print as huge values.
               std::vector<unsigned> values(bytes.begin(), bytes.end());
               for (auto& v : values) v &= 0xFF;
               return debug_list(values, [](unsigned v) { return std::to_string(v); });
             }))
      .field("image_name", text(o.image_name))
      .str();
}

// `size` is held as text, so it is quoted like a string, while the scales are optional numbers and
// `weight` an optional whole number.
std::string debug_form(const Font& f) {
  return DebugRecord("Font")
      .field("font_id", text(f.font_id))
      .field("font_name", opt_text(f.font_name))
      .field("size", text(f.size))
      .field("italic", opt_flag(f.italic))
      .field("bold", opt_flag(f.bold))
      .field("underline", opt_flag(f.underline))
      .field("strikeout", opt_flag(f.strikeout))
      .field("font_color", opt_text(f.font_color))
      .field("char_set", opt_text(f.char_set))
      .field("scale", opt_f64(f.scale))
      .field("h_scale", opt_f64(f.h_scale))
      .field("v_scale", opt_f64(f.v_scale))
      .field("family", opt_text(f.family))
      .field("weight", opt_whole(f.weight))
      .str();
}

// The delta arrays are unwrapped to their `values`, so they show as plain lists of numbers without
// a record name around them.
std::string debug_form(const TextCode& c) {
  return DebugRecord("TextCode")
      .field("text", text(c.text))
      .field("x", opt_f64(c.x))
      .field("y", opt_f64(c.y))
      .field("delta_x", debug_optional(c.delta_x, [](const DeltaArray& v) { return f64_list(v.values); }))
      .field("delta_y", debug_optional(c.delta_y, [](const DeltaArray& v) { return f64_list(v.values); }))
      .field("char_code", opt_text(c.char_code))
      .field("new_line", opt_flag(c.new_line))
      .str();
}

// The three counts and positions are plain integers, not optionals, so they are printed directly;
// `glyphs` is one string and is quoted whole.
std::string debug_form(const CGTransform& t) {
  return DebugRecord("CGTransform")
      .field("code_position", std::to_string(t.code_position))
      .field("glyph_count", std::to_string(t.glyph_count))
      .field("code_count", std::to_string(t.code_count))
      .field("glyphs", text(t.glyphs))
      .str();
}

std::string debug_form(const TextObject& o) {
  // One lambda serves h_align and v_align, since both hold a TextAlign.
  auto align = [](TextAlign a) { return name_of(kTextAlignNames, a); };
  // `font_name` is an optional number in this record, though Font has a text field of the same
  // name; hence opt_f64 here and opt_text there. The nested font is always printed, while the
  // colours, matrix and cg_transform may be absent.
  return DebugRecord("TextObject")
      .field("id", text(o.id))
      .field("boundary", text(o.boundary))
      .field("hscale", opt_text(o.hscale))
      .field("font", debug_form(o.font))
      .field("font_name", opt_f64(o.font_name))
      .field("font_size", opt_f64(o.font_size))
      .field("text_codes", debug_list(o.text_codes, [](const TextCode& c) { return debug_form(c); }))
      .field("ctm_str", opt_text(o.ctm_str))
      .field("ctm", opt_form(o.ctm))
      .field("fill_color", opt_form(o.fill_color))
      .field("stroke_color", opt_form(o.stroke_color))
      .field("alpha", opt_f64(o.alpha))
      .field("stroke_width", opt_f64(o.stroke_width))
      .field("text_data", opt_text(o.text_data))
      .field("line_space", opt_f64(o.line_space))
      .field("char_space", opt_f64(o.char_space))
      .field("h_align", debug_optional(o.h_align, align))
      .field("v_align", debug_optional(o.v_align, align))
      .field("direction", debug_optional(o.direction, [](TextDirection d) { return name_of(kTextDirectionNames, d); }))
      .field("word_wrap", opt_flag(o.word_wrap))
      .field("rotation", opt_f64(o.rotation))
      .field("fill", opt_flag(o.fill))
      .field("cg_transform", opt_form(o.cg_transform))
      .str();
}

// `clip` is an optional flag here, whereas an ImageObject's is a Clip record, so the two need
// different helpers. The names of the fill rule, cap and join come from shared functions instead
// of tables in this file, and are copied into strings for debug_optional.
std::string debug_form(const PathObject& o) {
  return DebugRecord("PathObject")
      .field("id", text(o.id))
      .field("boundary", text(o.boundary))
      .field("abbreviated_data", text(o.abbreviated_data))
      .field("fill", opt_flag(o.fill))
      .field("stroke", opt_flag(o.stroke))
      .field("fill_rule", debug_optional(o.fill_rule, [](FillRule r) { return std::string(fill_rule_name(r)); }))
      .field("fill_color", opt_form(o.fill_color))
      .field("stroke_color", opt_form(o.stroke_color))
      .field("line_width", opt_f64(o.line_width))
      .field("line_cap", debug_optional(o.line_cap, [](LineCap c) { return std::string(line_cap_name(c)); }))
      .field("line_join", debug_optional(o.line_join, [](LineJoin j) { return std::string(line_join_name(j)); }))
      .field("miter_limit", opt_f64(o.miter_limit))
      .field("dash_offset", opt_f64(o.dash_offset))
      .field("dash_pattern", debug_optional(o.dash_pattern, f64_list))
      .field("ctm", opt_form(o.ctm))
      .field("clip", opt_flag(o.clip))
      .str();
}

std::string debug_form(const Parameter& p) {
  return DebugRecord("Parameter").field("name", text(p.name)).field("value", opt_text(p.value)).str();
}

// Keeps the wrapper visible: the result is a Parameters record with one list field, in the
// vector's order, and not a bare list.
std::string debug_form(const Parameters& p) {
  return DebugRecord("Parameters")
      .field("parameters", debug_list(p.parameters, [](const Parameter& x) { return debug_form(x); }))
      .str();
}

// The three objects are independent optionals; each gets its field whether present or not, and
// nothing here requires exactly one to be set.
std::string debug_form(const Appearance& a) {
  return DebugRecord("Appearance")
      .field("boundary", text(a.boundary))
      .field("text_object", opt_form(a.text_object))
      .field("path_object", opt_form(a.path_object))
      .field("image_object", opt_form(a.image_object))
      .str();
}

// The outermost record: `parameters` is printed even when its list is empty, but `appearance` is
// optional and goes through opt_form. `last_mod_date` is shown as its stored text, with no date
// parsing.
std::string debug_form(const Annotation& a) {
  return DebugRecord("Annotation")
      .field("id", text(a.id))
      .field("annot_type", text(a.annot_type))
      .field("subtype", text(a.subtype))
      .field("creator", opt_text(a.creator))
      .field("last_mod_date", opt_text(a.last_mod_date))
      .field("read_only", opt_flag(a.read_only))
      .field("no_rotate", opt_flag(a.no_rotate))
      .field("remark", opt_text(a.remark))
      .field("parameters", debug_form(a.parameters))
      .field("appearance", opt_form(a.appearance))
      .str();
}

}  // namespace ofd
