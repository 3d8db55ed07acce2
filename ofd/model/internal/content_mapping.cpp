#include "ofd/model/internal/content_mapping.h"

#include <cstdlib>

#include <pugixml.hpp>

#include "ofd/base/number_text.h"
#include "ofd/base/utf8_encode.h"

namespace ofd::xml {

std::string ValueText<DeltaArray>::write(const DeltaArray& d) {
  if (!d.text.empty() && parse_delta_array(d.text) == d.values) return d.text;
  std::string out;
  for (std::size_t i = 0; i < d.values.size(); ++i) {
    if (i > 0) out += ' ';
    out += format_f64(d.values[i]);
  }
  return out;
}

void Mapping<ClipShape>::fields(Fields<ClipShape>& f) {
  f.attr("@DrawParam", &ClipShape::draw_param);
  f.attr("@CTM", &ClipShape::ctm);
  f.child("Path", &ClipShape::path);
  f.child("Text", &ClipShape::text);
}

void Mapping<ClipRegion>::fields(Fields<ClipRegion>& f) { f.list("Area", &ClipRegion::areas); }

void Mapping<Clips>::fields(Fields<Clips>& f) {
  f.attr("@TransFlag", &Clips::trans_flag, kLenient);
  f.list("Clip", &Clips::clips);
}

void Mapping<CompositeUnitObject>::fields(Fields<CompositeUnitObject>& f) {
  f.attr("@ID", &CompositeUnitObject::id);
  f.attr("@Boundary", &CompositeUnitObject::boundary);
  f.attr("@ResourceID", &CompositeUnitObject::resource_id);
  f.attr("@CTM", &CompositeUnitObject::ctm);
  f.attr("@DrawParam", &CompositeUnitObject::draw_param);
  f.attr("@Alpha", &CompositeUnitObject::alpha, kLenient);
  f.child("Clips", &CompositeUnitObject::clips);
}

void Mapping<UnitContent>::fields(Fields<UnitContent>& f) { f.content(&UnitContent::objects, kDefault); }

void Mapping<Font>::fields(Fields<Font>& f) {
  f.attr("@Font", &Font::font_id);
  f.attr("@Size", &Font::size);
  f.attr("@Weight", &Font::weight, kLenient);
  f.attr("@Italic", &Font::italic, kLenient);
}

void Mapping<TextCode>::fields(Fields<TextCode>& f) {
  f.text(&TextCode::text, kDefault, "文本内容解析失败: ");
  f.attr("@X", &TextCode::x);
  f.attr("@Y", &TextCode::y);
  f.attr("@DeltaX", &TextCode::delta_x);
  f.attr("@DeltaY", &TextCode::delta_y);
}

void Mapping<CGTransform>::fields(Fields<CGTransform>& f) {
  f.attr("@CodePosition", &CGTransform::code_position);
  f.attr("@GlyphCount", &CGTransform::glyph_count, kDefault);
  f.attr("@CodeCount", &CGTransform::code_count, kDefault);
  f.child("Glyphs", &CGTransform::glyphs, kDefault);  // optional: absent reads as "", left out again
}

void Mapping<TextObject>::fields(Fields<TextObject>& f) {
  f.attr("@ID", &TextObject::id);
  f.attr("@Boundary", &TextObject::boundary);
  f.attr("@HScale", &TextObject::hscale);
  f.flatten(&TextObject::font);
  f.list("TextCode", &TextObject::text_codes, kRequired);
  f.attr("@CTM", &TextObject::ctm);
  f.child("FillColor", &TextObject::fill_color);
  f.child("StrokeColor", &TextObject::stroke_color);
  f.attr("@Alpha", &TextObject::alpha);
  f.attr("@Fill", &TextObject::fill);
  f.attr("@Stroke", &TextObject::stroke, kLenient);
  f.attr("@LineWidth", &TextObject::stroke_width, kLenient);
  f.child("CGTransform", &TextObject::cg_transform);
  f.attr("@DrawParam", &TextObject::draw_param);
  f.child("Clips", &TextObject::clips);
}

void Mapping<PathObject>::fields(Fields<PathObject>& f) {
  f.attr("@ID", &PathObject::id);
  f.attr("@Boundary", &PathObject::boundary);
  f.child("AbbreviatedData", &PathObject::abbreviated_data);
  f.attr("@Fill", &PathObject::fill);
  f.attr("@Stroke", &PathObject::stroke);
  f.child("FillColor", &PathObject::fill_color);
  f.child("StrokeColor", &PathObject::stroke_color);
  f.attr("@LineWidth", &PathObject::line_width);
  f.attr("@CTM", &PathObject::ctm);
  f.attr("@Rule", &PathObject::fill_rule, kLenient);
  f.attr("@Cap", &PathObject::line_cap, kLenient);
  f.attr("@Join", &PathObject::line_join, kLenient);
  f.attr("@MiterLimit", &PathObject::miter_limit, kLenient);
  f.attr("@DashOffset", &PathObject::dash_offset, kLenient);
  f.attr_with<std::optional<std::vector<double>>, std::vector<double>>("@DashPattern", &PathObject::dash_pattern,
                                                                        &read_number_list, &write_number_list, kLenient);
  f.attr("@DrawParam", &PathObject::draw_param);
  f.attr("@Alpha", &PathObject::alpha, kLenient);
  f.child("Clips", &PathObject::clips);
}

void Mapping<ImageObject>::fields(Fields<ImageObject>& f) {
  f.attr("@ID", &ImageObject::id);
  f.attr("@Boundary", &ImageObject::boundary);
  f.attr("@ResourceID", &ImageObject::resource_id);
  f.attr("@CTM", &ImageObject::ctm);
  f.attr("@DrawParam", &ImageObject::draw_param);
  f.attr("@Alpha", &ImageObject::alpha, kLenient);
  f.child("Clips", &ImageObject::clips);
}

void Mapping<Border>::fields(Fields<Border>& f) {
  f.child("Color", &Border::color);
  f.child("Width", &Border::width);
  f.child("Style", &Border::style);
  f.child("Cap", &Border::cap);
  f.child("Join", &Border::join);
  f.list("DashPattern", &Border::dash_pattern);
  f.child("DashOffset", &Border::dash_offset);
}

void Mapping<CompositeObject>::fields(Fields<CompositeObject>& f) {
  f.attr("@ID", &CompositeObject::id);
  f.child("Boundary", &CompositeObject::boundary);
  f.child("CTM", &CompositeObject::ctm);
  f.content(&CompositeObject::objects);
  f.child("Background", &CompositeObject::background);
  f.child("Border", &CompositeObject::border);
  f.child("FillColor", &CompositeObject::fill_color);
  f.child("StrokeColor", &CompositeObject::stroke_color);
  f.child("Visible", &CompositeObject::visible);
  f.child("Locked", &CompositeObject::locked);
}

void Mapping<Layer>::fields(Fields<Layer>& f) {
  f.attr("@ID", &Layer::id);
  f.attr("@DrawParam", &Layer::draw_param);
  // Real files hold empty layers (<Layer ID="1"/>): the list may be absent.
  f.content(&Layer::objects, kDefault);
}

void Mapping<Appearance>::fields(Fields<Appearance>& f) {
  f.attr("@Boundary", &Appearance::boundary);
  f.child("TextObject", &Appearance::text_object);
  f.child("PathObject", &Appearance::path_object);
  f.child("ImageObject", &Appearance::image_object);
}

bool is_writable(const ContentObject& object) {
  if (const auto* t = object.get_if<TextObject>()) return !t->text_codes.empty();
  if (const auto* c = object.get_if<CompositeObject>()) {
    for (const ContentObject& o : c->objects) {
      if (is_writable(o)) return true;
    }
    return false;
  }
  return true;
}

bool is_writable(const Layer& layer) {
  for (const ContentObject& o : layer.objects) {
    if (is_writable(o)) return true;
  }
  return false;
}

// Page blocks nest in page blocks; their bound is kept across one read, so
// that a hostile file cannot recurse past it through composites either.
// Objects nest in objects (composites, patterns' cells): only the outermost
// keeps a nest that went too deep.
namespace {
thread_local int page_block_depth = 0;
thread_local int object_depth = 0;

class ObjectDepth {
 public:
  ObjectDepth() { ++object_depth; }
  ~ObjectDepth() { --object_depth; }
  ObjectDepth(const ObjectDepth&) = delete;
  ObjectDepth& operator=(const ObjectDepth&) = delete;
  bool outermost() const { return object_depth == 1; }
};
}  // namespace

MapStatus read_content_element(ReadContext& ctx, XmlNode node, std::vector<ContentObject>& list) {
  const pugi::xml_node el(node.raw);
  const std::string_view name = local_name(node);
  if (name == "PageBlock") {
    if (page_block_depth >= kMaxNesting) {
      ctx.note_too_deep();
      return std::unexpected(too_deep("PageBlock"));
    }
    ++page_block_depth;
    const std::size_t first = list.size();
    MapStatus st;
    for (pugi::xml_node c = el.first_child(); c && st; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      st = read_content_element(ctx, XmlNode{c.internal_object()}, list);
      ctx.take_declined();  // what a block does not hold is not kept
    }
    --page_block_depth;
    if (st && list.size() == first) {  // nothing to hold: the block is kept as written
      ctx.decline();
      return st;
    }
    // The block's objects remember it (outermost first), so that writing
    // puts them back inside it.
    PageBlockTag tag{ctx.next_serial(), {}};
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
      tag.attributes.emplace_back(a.name(), a.value());
    }
    for (std::size_t i = first; i < list.size(); ++i) list[i].blocks.insert(list[i].blocks.begin(), tag);
    return st;
  }
  // A record is many times the size of its element: the list is made as
  // long as the elements that may fill it at once, rather than doubled as it
  // fills, which held half as much again (and both buffers while it grew).
  if (list.capacity() == 0) {
    std::size_t elements = 0;
    for (pugi::xml_node c = el; c; c = c.next_sibling()) elements += c.type() == pugi::node_element ? 1 : 0;
    list.reserve(elements);
  }
  const ObjectDepth depth;
  MapStatus st;
  if (name == "CompositeObject" && attribute_of(node, "ResourceID")) {
    CompositeUnitObject unit;
    st = read_into(ctx, node, unit);
    if (st) list.emplace_back(std::move(unit));
  } else {
    const auto& names = ContentVariant<ContentObject>::kNames;
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      note_skipped(node, "not a content kind of the page model");
      ctx.decline();
      return {};
    }
    st = detail::read_content_item(ctx, node, list);
  }
  // One object that breaks the schema costs that object, not the part. A
  // nest too deep costs the outermost object holding it: kept as written
  // once, with the depth as the reason, however each level in between fails.
  if (!st) {
    if (ctx.too_deep() && !depth.outermost()) return st;
    ctx.take_too_deep();
    note_skipped(node, st.error());
    ctx.decline();
  }
  return {};
}

MapStatus write_writable(Writer& w, const std::vector<ContentObject>& objects) {
  // The page blocks open around the object written last, outermost first.
  std::vector<const PageBlockTag*> open;
  for (const ContentObject& o : objects) {
    if (!is_writable(o)) continue;
    std::size_t shared = 0;
    while (shared < open.size() && shared < o.blocks.size() && open[shared]->serial == o.blocks[shared].serial) {
      ++shared;
    }
    for (; open.size() > shared; open.pop_back()) w.close_wrapper("PageBlock");
    for (std::size_t k = shared; k < o.blocks.size(); ++k) {
      w.open_wrapper("PageBlock", o.blocks[k].attributes);
      open.push_back(&o.blocks[k]);
    }
    MapStatus st = std::visit(
        [&](const auto& alt) -> MapStatus {
          using A = std::remove_cvref_t<decltype(alt)>;
          return w.record(desc_of<A>(), ContentVariant<ContentObject>::kNames[o.value.index()], &alt);
        },
        o.value);
    if (!st) return st;
  }
  for (; !open.empty(); open.pop_back()) w.close_wrapper("PageBlock");
  return {};
}

namespace {

FieldDesc& field_named(RecordDesc& d, std::string_view name) {
  for (FieldDesc& f : d.fields) {
    if (f.name == name) return f;
  }
  std::abort();  // a mapping above lost a field: a programming error
}

// Runs the content field of T through read_content_element and writes only
// what reads back.
template <class T>
void finish_content_field(RecordDesc& d) {
  FieldDesc& f = field_named(d, "$value");
  f.read_node = [](ReadContext& ctx, XmlNode node, void* obj) -> MapStatus {
    return read_content_element(ctx, node, static_cast<T*>(obj)->objects);
  };
  f.write = [](Writer& w, const void* obj) -> MapStatus {
    return write_writable(w, static_cast<const T*>(obj)->objects);
  };
}

// The text of a run exactly as written: the framework trims text next to
// tags, which would put the glyphs after a leading space out of step with
// @DeltaX.
std::string untrimmed_text(const pugi::xml_node& el) {
  std::string out;
  for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_cdata) out += c.value();
    else if (c.type() == pugi::node_pcdata) out += decode_references(c.value()).value_or(c.value());
  }
  return out;
}

// Reads an object of an appearance into more_objects, in the written order
// of `more`, the field that writes them.
MapStatus read_more_object(ReadContext& ctx, XmlNode node, Appearance& appearance, int more) {
  MapStatus st = read_content_element(ctx, node, appearance.more_objects);
  ctx.written_by(more);  // after the read: the nested records take their own
  return st;
}

// Reads one object child of an appearance into the field of its kind while
// that is empty, else into more_objects: real watermark and stamp
// appearances draw with many objects, in any order of kinds.
template <class V>
void keep_first_of_kind(RecordDesc& d, std::string_view name, std::optional<V> Appearance::*member) {
  FieldDesc& f = field_named(d, name);
  f.form = FieldForm::kList;
  f.merge = true;
  f.read_node = [member, more = d.field_index("CompositeObject")](ReadContext& ctx, XmlNode node,
                                                                   void* obj) -> MapStatus {
    auto* appearance = static_cast<Appearance*>(obj);
    std::optional<V>& slot = appearance->*member;
    if (slot) return read_more_object(ctx, node, *appearance, more);
    V item{};
    if (MapStatus st = read_into(ctx, node, item); !st) return st;
    slot = std::move(item);
    return {};
  };
}

// The objects of an appearance past the first of each kind: composites and
// page blocks read here (in document order with the further text, path and
// image objects), and all are written after the first three.
void add_more_objects(RecordDesc& d) {
  // Both fields read into more_objects, which the CompositeObject field
  // (added first) writes.
  const int more = static_cast<int>(d.fields.size());
  for (std::string_view name : {"CompositeObject", "PageBlock"}) {
    FieldDesc f;
    f.name = name;
    f.local = name;
    f.form = FieldForm::kList;
    f.by_node = true;
    f.merge = true;
    f.read_node = [more](ReadContext& ctx, XmlNode node, void* obj) -> MapStatus {
      return read_more_object(ctx, node, *static_cast<Appearance*>(obj), more);
    };
    f.write = [write = name == "CompositeObject"](Writer& w, const void* obj) -> MapStatus {
      if (!write) return {};
      return write_writable(w, static_cast<const Appearance*>(obj)->more_objects);
    };
    d.fields.push_back(std::move(f));
  }
}

// A FillColor or StrokeColor with neither a @Value nor a shading or pattern
// to paint with: the record has nothing to hold, so it is skipped.
template <class T>
void skip_colours_without_value(RecordDesc& d) {
  for (std::string_view name : {"FillColor", "StrokeColor"}) {
    FieldDesc& f = field_named(d, name);
    f.read_node = [read = f.read_node](ReadContext& ctx, XmlNode node, void* obj) -> MapStatus {
      if (!attribute_of(node, "Value") && !has_paint_child(node)) {
        note_skipped(node, "a colour without Value, shading or pattern is not held by the model");
        ctx.decline();
        return {};
      }
      return read(ctx, node, obj);
    };
  }
}

}  // namespace

template <>
const RecordDesc& desc_of<PathObject>() {
  static const RecordDesc desc = [] {
    RecordDesc d = build_desc<PathObject>();
    write_unless_empty(d, "@ID", &PathObject::id);
    skip_colours_without_value<PathObject>(d);
    return d;
  }();
  return desc;
}

template <>
const RecordDesc& desc_of<TextObject>() {
  static const RecordDesc desc = [] {
    RecordDesc d = build_desc<TextObject>();
    write_unless_empty(d, "@ID", &TextObject::id);
    skip_colours_without_value<TextObject>(d);
    // Files map several stretches: the first goes into cg_transform, the
    // others into more_cg_transforms, and all are written by this field in
    // the order read.
    FieldDesc& cg = field_named(d, "CGTransform");
    cg.form = FieldForm::kList;
    cg.read_node = [](ReadContext& ctx, XmlNode node, void* obj) -> MapStatus {
      CGTransform item;
      if (MapStatus st = read_into(ctx, node, item); !st) return st;
      auto* text = static_cast<TextObject*>(obj);
      if (text->cg_transform) text->more_cg_transforms.push_back(std::move(item));
      else text->cg_transform = std::move(item);
      return {};
    };
    cg.write = [](Writer& w, const void* obj) -> MapStatus {
      const auto* text = static_cast<const TextObject*>(obj);
      if (text->cg_transform) {
        if (MapStatus st = w.record(desc_of<CGTransform>(), "CGTransform", &*text->cg_transform); !st) return st;
      }
      for (const CGTransform& more : text->more_cg_transforms) {
        if (MapStatus st = w.record(desc_of<CGTransform>(), "CGTransform", &more); !st) return st;
      }
      return {};
    };
    FieldDesc& runs = field_named(d, "TextCode");
    runs.read_node = [read = runs.read_node](ReadContext& ctx, XmlNode node, void* obj) -> MapStatus {
      if (MapStatus st = read(ctx, node, obj); !st) return st;
      static_cast<TextObject*>(obj)->text_codes.back().text = untrimmed_text(pugi::xml_node(node.raw));
      return {};
    };
    return d;
  }();
  return desc;
}

template <>
const RecordDesc& desc_of<CompositeObject>() {
  static const RecordDesc desc = [] {
    RecordDesc d = build_desc<CompositeObject>();
    finish_content_field<CompositeObject>(d);
    return d;
  }();
  return desc;
}

template <>
const RecordDesc& desc_of<Layer>() {
  static const RecordDesc desc = [] {
    RecordDesc d = build_desc<Layer>();
    write_unless_empty(d, "@ID", &Layer::id);
    finish_content_field<Layer>(d);
    return d;
  }();
  return desc;
}

template <>
const RecordDesc& desc_of<UnitContent>() {
  static const RecordDesc desc = [] {
    RecordDesc d = build_desc<UnitContent>();
    finish_content_field<UnitContent>(d);
    return d;
  }();
  return desc;
}

template <>
const RecordDesc& desc_of<Appearance>() {
  static const RecordDesc desc = [] {
    RecordDesc d = build_desc<Appearance>();
    write_unless_empty(d, "@Boundary", &Appearance::boundary);
    add_more_objects(d);  // first: the others name its field
    keep_first_of_kind(d, "TextObject", &Appearance::text_object);
    keep_first_of_kind(d, "PathObject", &Appearance::path_object);
    keep_first_of_kind(d, "ImageObject", &Appearance::image_object);
    FieldDesc& text = field_named(d, "TextObject");
    text.write = [](Writer& w, const void* obj) -> MapStatus {
      const auto& t = static_cast<const Appearance*>(obj)->text_object;
      if (!t || t->text_codes.empty()) return {};  // would not read back
      return w.record(desc_of<TextObject>(), "TextObject", &*t);
    };
    return d;
  }();
  return desc;
}

}  // namespace ofd::xml
