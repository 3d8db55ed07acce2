#include "ofd/model/document.h"

#include "ofd/xml/internal/part_io.h"
#include "ofd/xml/internal/record_mapping.h"

namespace ofd::xml {

template <>
struct Mapping<PageRef> {
  static void fields(Fields<PageRef>& f) {
    f.attr("@ID", &PageRef::id);
    f.attr("@BaseLoc", &PageRef::base_loc);
    f.attr("@PageID", &PageRef::page_id);
  }
};

template <>
struct Mapping<PageRefs> {
  static void fields(Fields<PageRefs>& f) { f.list("Page", &PageRefs::page); }
};

template <>
struct Mapping<PageArea> {
  static void fields(Fields<PageArea>& f) {
    f.child("PhysicalBox", &PageArea::physical_box);
    f.child("ApplicationBox", &PageArea::application_box, kAlways);
    f.child("ContentBox", &PageArea::content_box, kAlways);
  }
};

namespace {

// MaxUnitID's value, or its text when that is no 32-bit number: one wrong
// number there costs the document nothing, since new identifiers are found
// by counting those in use.
struct MaxUnitIdText {
  std::uint32_t value = 0;
  std::optional<std::string> unread;
  bool operator==(const MaxUnitIdText&) const = default;
};

MapResult<MaxUnitIdText> read_max_unit_id(std::string_view text) {
  auto value = ValueText<std::uint32_t>::read(text);
  if (value) return MaxUnitIdText{*value, {}};
  note_unread_value("MaxUnitID", text, value.error());
  return MaxUnitIdText{0, std::string(text)};
}

std::string write_max_unit_id(const MaxUnitIdText& m) {
  return m.unread ? *m.unread : ValueText<std::uint32_t>::write(m.value);
}

}  // namespace

// CommonData as it stands in XML: real documents give several TemplatePage
// elements; the first is the record's template_page.
struct CommonDataXml {
  std::optional<std::string> default_cs;
  std::optional<PageArea> page_area;
  std::string public_res;
  std::string document_res;
  MaxUnitIdText max_unit_id;
  std::optional<std::vector<PageRef>> template_pages;
  KeptXml kept;
};

namespace {

bool has_document_res(const CommonDataXml& c) { return !c.document_res.empty(); }

}  // namespace

template <>
struct Mapping<CommonDataXml> {
  static void fields(Fields<CommonDataXml>& f) {
    f.child("DefaultCS", &CommonDataXml::default_cs);
    f.child("PageArea", &CommonDataXml::page_area);
    // Both may be given any number of times; the record holds the first of
    // each, and the others are kept as written in their places.
    f.child("PublicRes", &CommonDataXml::public_res, kDefault | kKeepRepeats);
    // Many real documents have no document resources: absent reads as "".
    f.child("DocumentRes", &CommonDataXml::document_res, kDefault | kKeepRepeats).write_if(has_document_res);
    f.child_with("MaxUnitID", &CommonDataXml::max_unit_id, &read_max_unit_id, &write_max_unit_id, kDefault);
    f.list("TemplatePage", &CommonDataXml::template_pages);
  }
};

template <>
struct Mapping<CommonData> {
  using Xml = CommonDataXml;
  static Xml to_xml(const CommonData& c) {
    Xml x{c.default_cs, c.page_area,    c.public_res, c.document_res, {c.max_unit_id, c.unread_max_unit_id},
          std::nullopt, c.kept};
    if (c.template_page) {
      x.template_pages.emplace();
      x.template_pages->push_back(*c.template_page);
      x.template_pages->insert(x.template_pages->end(), c.extra_template_pages.begin(),
                               c.extra_template_pages.end());
    }
    return x;
  }
  static MapResult<CommonData> from_xml(Xml x) {
    CommonData c{std::move(x.default_cs),
                 std::move(x.page_area),
                 std::move(x.public_res),
                 std::move(x.document_res),
                 x.max_unit_id.value,
                 std::move(x.max_unit_id.unread),
                 std::nullopt,
                 {},
                 std::move(x.kept)};
    if (x.template_pages && !x.template_pages->empty()) {
      c.template_page = std::move(x.template_pages->front());
      c.extra_template_pages.assign(std::make_move_iterator(x.template_pages->begin() + 1),
                                    std::make_move_iterator(x.template_pages->end()));
    }
    return c;
  }
};

template <>
struct Mapping<BookmarkDest> {
  static void fields(Fields<BookmarkDest>& f) {
    f.attr("@PageID", &BookmarkDest::page_id);
    f.attr("@Left", &BookmarkDest::left);
    f.attr("@Top", &BookmarkDest::top);
    f.attr("@Zoom", &BookmarkDest::zoom);
  }
};

template <>
struct Mapping<Bookmark> {
  static void fields(Fields<Bookmark>& f) {
    f.attr("@Name", &Bookmark::name);
    f.child("Dest", &Bookmark::dest);
    f.list("Bookmark", &Bookmark::bookmark);
  }
};

template <>
struct Mapping<Attachment> {
  static void fields(Fields<Attachment>& f) {
    f.attr("@ID", &Attachment::id);
    f.child("Name", &Attachment::name);
    f.child("Format", &Attachment::format);
    f.child("Size", &Attachment::size);
    f.child("CreationDate", &Attachment::creation_date);
    f.child("ModDate", &Attachment::mod_date);
    f.child("FileLoc", &Attachment::file_loc);
    f.child("CheckSum", &Attachment::check_sum);
  }
};

// The XML side of a top-level bookmark or attachment element, where the
// standard's own forms (a bare Bookmarks wrapper, an Attachments element
// holding the location of the attachments part) lack the record's attributes.
struct BookmarkXml {
  std::optional<std::string> name;
  std::optional<BookmarkDest> dest;
  std::optional<std::vector<Bookmark>> bookmark;
  KeptXml kept;
};
template <>
struct Mapping<BookmarkXml> {
  static void fields(Fields<BookmarkXml>& f) {
    f.attr("@Name", &BookmarkXml::name);
    f.child("Dest", &BookmarkXml::dest);
    f.list("Bookmark", &BookmarkXml::bookmark);
  }
};

struct AttachmentXml {
  std::optional<std::string> id;
  std::optional<std::string> name;
  std::optional<std::string> format;
  std::optional<std::uint64_t> size;
  std::optional<std::string> creation_date;
  std::optional<std::string> mod_date;
  std::optional<std::string> file_loc;
  std::optional<std::string> check_sum;
  KeptXml kept;
};
template <>
struct Mapping<AttachmentXml> {
  static void fields(Fields<AttachmentXml>& f) {
    f.attr("@ID", &AttachmentXml::id);
    f.child("Name", &AttachmentXml::name);
    f.child("Format", &AttachmentXml::format);
    f.child("Size", &AttachmentXml::size);
    f.child("CreationDate", &AttachmentXml::creation_date);
    f.child("ModDate", &AttachmentXml::mod_date);
    f.child("FileLoc", &AttachmentXml::file_loc);
    f.child("CheckSum", &AttachmentXml::check_sum);
  }
};

// The standard's form of an Attachments element: the location as its text.
struct AttachmentsLocationXml {
  std::optional<std::string> location;
};
template <>
struct Mapping<AttachmentsLocationXml> {
  static void fields(Fields<AttachmentsLocationXml>& f) { f.text(&AttachmentsLocationXml::location); }
};

namespace {

// A Bookmarks element without Name and Dest is the standard's wrapper: its
// Bookmark children are the document's bookmarks.
MapStatus read_top_bookmark(ReadContext& ctx, XmlNode node,
                            std::optional<std::vector<Bookmark>>& list) {
  BookmarkXml xml;
  if (auto st = read_into_counted_as<Bookmark>(ctx, node, xml); !st) return st;
  if (!list) list.emplace();
  if (!xml.name && !xml.dest) {
    if (xml.bookmark) {
      for (Bookmark& b : *xml.bookmark) list->push_back(std::move(b));
    }
    return {};
  }
  if (!xml.name) return std::unexpected(std::string("missing field `@Name`"));
  if (!xml.dest) return std::unexpected(std::string("missing field `Dest`"));
  list->push_back(Bookmark{std::move(*xml.name), std::move(*xml.dest), std::move(xml.bookmark), std::move(xml.kept)});
  return {};
}

int attachments_location_field();

// An Attachments element with ID is one attachment; without ID it is the
// standard's reference to the attachments part, whose location is kept so
// that a saved document still names it. An element holding neither is dropped.
MapStatus read_top_attachment(ReadContext& ctx, XmlNode node, Document& doc) {
  AttachmentXml xml;
  if (auto st = read_into(ctx, node, xml); !st) return st;
  if (!xml.id) {
    AttachmentsLocationXml loc;
    if (!read_into(ctx, node, loc) || !loc.location || loc.location->empty()) return {};
    if (!doc.attachments_location) doc.attachments_location = std::move(loc.location);
    ctx.written_by(attachments_location_field());
    return {};
  }
  if (!doc.attachments) doc.attachments.emplace();
  doc.attachments->push_back(Attachment{std::move(*xml.id), std::move(xml.name), std::move(xml.format),
                                        xml.size, std::move(xml.creation_date), std::move(xml.mod_date),
                                        std::move(xml.file_loc), std::move(xml.check_sum), std::move(xml.kept)});
  return {};
}

}  // namespace

template <>
struct Mapping<Document> {
  static void fields(Fields<Document>& f) {
    f.child("CommonData", &Document::common_data);
    f.child("Pages", &Document::pages);
    f.list_with_record("Attachments", &Document::attachments, read_top_attachment);
    // Read by the field above; written after the attachments.
    f.child("Attachments", &Document::attachments_location);
    f.list_with("Bookmarks", &Document::bookmarks, read_top_bookmark);
    f.child("Annotations", &Document::annotations);
    f.child("CustomTags", &Document::custom_tags);
  }
};

// The bookmarks as the standard writes them: one Bookmarks element holding
// a Bookmark per bookmark.
struct BookmarksXml {
  std::vector<Bookmark> bookmark;
};
template <>
struct Mapping<BookmarksXml> {
  static void fields(Fields<BookmarksXml>& f) { f.list("Bookmark", &BookmarksXml::bookmark); }
};

template <>
const RecordDesc& desc_of<Document>() {
  static const RecordDesc desc = [] {
    RecordDesc d = build_desc<Document>();
    FieldDesc& bookmarks = d.fields.at(static_cast<size_t>(d.field_index("Bookmarks")));
    bookmarks.write = [](Writer& w, const void* obj) -> MapStatus {
      const auto& list = static_cast<const Document*>(obj)->bookmarks;
      if (!list || list->empty()) return {};
      const BookmarksXml wrapper{*list};
      return w.record(desc_of<BookmarksXml>(), "Bookmarks", &wrapper);
    };
    return d;
  }();
  return desc;
}

namespace {

int attachments_location_field() {
  const auto& fields = desc_of<Document>().fields;
  for (size_t i = fields.size(); i-- > 0;) {
    if (fields[i].name == "Attachments") return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

}  // namespace ofd::xml

namespace ofd {

template <>
Result<Document> from_ofd_xml<Document>(std::string_view text) {
  return xml::read_part<Document>(text);
}

template <>
Result<std::string> to_ofd_xml<Document>(const Document& record) {
  return xml::write_part(record, "Document");
}

}  // namespace ofd
