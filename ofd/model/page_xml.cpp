// Reading and writing a page content part (and a template page) as Page.
#include "ofd/model/internal/content_mapping.h"
#include "ofd/model/page.h"
#include "ofd/xml/internal/part_io.h"
#include "ofd/xml/ofd_xml.h"

namespace ofd::xml {

template <>
struct Mapping<PhysicalBox> {
  static void fields(Fields<PhysicalBox>& f) {
    f.child("PhysicalBox", &PhysicalBox::physical_box, kDefault);
  }
};

template <>
struct Mapping<Template> {
  static void fields(Fields<Template>& f) {
    f.attr("@TemplateID", &Template::template_id);
    f.attr("@ZOrder", &Template::z_order);
  }
};

template <>
struct Mapping<PageContent> {
  static void fields(Fields<PageContent>& f) { f.list("Layer", &PageContent::layers); }
};

template <>
struct Mapping<Page> {
  static void fields(Fields<Page>& f) {
    f.child("Area", &Page::area, kDefault);
    // A page may stack several templates: see desc_of<Page>.
    f.child("Template", &Page::template_ref);
    f.child("Content", &Page::content, kAlways);
  }
};

template <>
const RecordDesc& desc_of<PageContent>() {
  static const RecordDesc desc = [] {
    RecordDesc d = build_desc<PageContent>();
    // Empty layers are written too: files keep them (their IDs are taken).
    return d;
  }();
  return desc;
}

template <>
const RecordDesc& desc_of<Template>() {
  static const RecordDesc desc = [] {
    RecordDesc d = build_desc<Template>();
    write_unless_empty(d, "@ZOrder", &Template::z_order);
    return d;
  }();
  return desc;
}

template <>
const RecordDesc& desc_of<Page>() {
  static const RecordDesc desc = [] {
    RecordDesc d = build_desc<Page>();
    // Most real pages take their size from the document and have no Area;
    // one with neither a box text nor other boxes is left out again.
    FieldDesc& area = d.fields.at(0);
    area.write = [](Writer& w, const void* obj) -> MapStatus {
      const PhysicalBox& box = static_cast<const Page*>(obj)->area;
      if (box.physical_box.empty() && box.kept.empty()) return {};
      return w.record(desc_of<PhysicalBox>(), "Area", &box);
    };
    // The first Template element is the record's template_ref, the later
    // ones go to more_templates. A later one that does not read is kept as
    // written, as every later one was before they were drawn.
    FieldDesc& tpl = d.fields.at(1);
    tpl.merge = true;  // every Template element reaches the reader
    tpl.read_node = [first = tpl.read_node](ReadContext& ctx, XmlNode node, void* obj) -> MapStatus {
      Page& page = *static_cast<Page*>(obj);
      if (!page.template_ref) return first(ctx, node, obj);
      Template more;
      if (!read_into(ctx, node, more)) {
        ctx.decline();
        return {};
      }
      page.more_templates.push_back(std::move(more));
      return {};
    };
    tpl.write = [first = tpl.write](Writer& w, const void* obj) -> MapStatus {
      if (auto st = first(w, obj); !st) return st;
      for (const Template& more : static_cast<const Page*>(obj)->more_templates) {
        if (auto st = w.record(desc_of<Template>(), "Template", &more); !st) return st;
      }
      return {};
    };
    return d;
  }();
  return desc;
}

}  // namespace ofd::xml

namespace ofd {

template <>
Result<Page> from_ofd_xml<Page>(std::string_view text) {
  return xml::read_part<Page>(text);
}

template <>
Result<std::string> to_ofd_xml<Page>(const Page& record) {
  return xml::write_part(record, "Page");
}

}  // namespace ofd
