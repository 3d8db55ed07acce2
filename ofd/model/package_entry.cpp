#include "ofd/model/package_entry.h"

#include "ofd/xml/internal/part_io.h"
#include "ofd/xml/internal/record_mapping.h"

namespace ofd::xml {

template <>
struct Mapping<CustomData> {
  static void fields(Fields<CustomData>& f) {
    f.attr("@Name", &CustomData::name);
    f.text(&CustomData::value, kDefault);
  }
};

template <>
struct Mapping<CustomDatasContainer> {
  static void fields(Fields<CustomDatasContainer>& f) {
    f.list("CustomData", &CustomDatasContainer::custom_data);
  }
};

// A Keywords element in either form: its own text is one keyword, or its
// Keyword children are one keyword each.
struct KeywordText {
  std::optional<std::string> text;
};
template <>
struct Mapping<KeywordText> {
  static void fields(Fields<KeywordText>& f) { f.text(&KeywordText::text); }
};

struct KeywordList {
  std::vector<std::string> keyword;
  KeptXml kept;
};
template <>
struct Mapping<KeywordList> {
  static void fields(Fields<KeywordList>& f) { f.list("Keyword", &KeywordList::keyword); }
};

namespace {

MapStatus read_keywords(ReadContext& ctx, XmlNode node, DocInfo& info) {
  if (!info.keywords) info.keywords.emplace();
  KeywordText plain;
  if (read_into(ctx, node, plain)) {
    info.keywords->push_back(plain.text.value_or(""));
    return {};
  }
  KeywordList list;
  if (auto st = read_into(ctx, node, list); !st) return st;
  if (list.keyword.empty()) return read_into(ctx, node, plain);  // neither form: the text's failure
  info.keywords->insert(info.keywords->end(), list.keyword.begin(), list.keyword.end());
  info.keyword_elements = true;
  return {};
}

}  // namespace

template <>
struct Mapping<DocInfo> {
  static void fields(Fields<DocInfo>& f) {
    f.child("DocID", &DocInfo::doc_id, kDefault);
    f.child("Title", &DocInfo::title);
    f.child("Author", &DocInfo::author);
    f.child("Subject", &DocInfo::subject);
    f.child("Abstract", &DocInfo::abstract);
    f.child("CreationDate", &DocInfo::creation_date);
    f.child("ModDate", &DocInfo::mod_date);
    f.child("DocUsage", &DocInfo::doc_usage);
    f.child("Cover", &DocInfo::cover);
    f.list_with_record("Keywords", &DocInfo::keywords, read_keywords);
    f.child("Creator", &DocInfo::creator);
    f.child("CreatorVersion", &DocInfo::creator_version);
    f.child("CustomDatas", &DocInfo::custom_datas);
  }
};

template <>
const RecordDesc& desc_of<DocInfo>() {
  static const RecordDesc desc = [] {
    RecordDesc d = build_desc<DocInfo>();
    FieldDesc& keywords = d.fields.at(static_cast<size_t>(d.field_index("Keywords")));
    keywords.write = [plain = std::move(keywords.write)](Writer& w, const void* obj) -> MapStatus {
      const DocInfo& info = *static_cast<const DocInfo*>(obj);
      if (!info.keyword_elements || !info.keywords || info.keywords->empty()) return plain(w, obj);
      const KeywordList list{*info.keywords, {}};
      return w.record(desc_of<KeywordList>(), "Keywords", &list);
    };
    return d;
  }();
  return desc;
}

template <>
struct Mapping<DocRoot> {
  static void fields(Fields<DocRoot>& f) { f.text(&DocRoot::value); }
};

template <>
struct Mapping<Signature> {
  static void fields(Fields<Signature>& f) { f.attr("@ID", &Signature::id); }
};

struct SignatureXml {
  std::optional<std::string> id;
};
template <>
struct Mapping<SignatureXml> {
  static void fields(Fields<SignatureXml>& f) { f.attr("@ID", &SignatureXml::id); }
};

// The standard's form of a Signatures element: the location as its text.
struct SignaturesLocationXml {
  std::optional<std::string> location;
};
template <>
struct Mapping<SignaturesLocationXml> {
  static void fields(Fields<SignaturesLocationXml>& f) { f.text(&SignaturesLocationXml::location); }
};

namespace {

// A Signatures element with ID is one signature reference; without ID it is
// the standard's reference to the signatures part, whose location is kept so
// that a saved package still names it. An element holding neither is dropped.
MapStatus read_signature(ReadContext& ctx, XmlNode node, DocBody& body) {
  SignatureXml xml;
  if (auto st = read_into(ctx, node, xml); !st) return st;
  if (xml.id) {
    if (!body.signatures) body.signatures.emplace();
    body.signatures->push_back(Signature{std::move(*xml.id), {}});
    return {};
  }
  SignaturesLocationXml loc;
  if (!read_into(ctx, node, loc) || !loc.location || loc.location->empty()) return {};
  if (!body.signatures_location) body.signatures_location = std::move(loc.location);
  return {};
}

}  // namespace

template <>
struct Mapping<DocBody> {
  static void fields(Fields<DocBody>& f) {
    f.child("DocInfo", &DocBody::doc_info);
    // Optional in the standard (a body may only list versions): absent
    // reads as an empty location, which the package code refuses to open.
    f.child("DocRoot", &DocBody::doc_root, kDefault);
    f.list_with_record("Signatures", &DocBody::signatures, read_signature);
    // Read by the field above; written after the signature references.
    f.child("Signatures", &DocBody::signatures_location);
  }
};

template <>
struct Mapping<OFD> {
  static void fields(Fields<OFD>& f) {
    f.attr("@Version", &OFD::version);
    f.attr("@DocType", &OFD::doc_type, kAlways);
    // A package may hold several documents; the record holds the first, and
    // the others are kept as written.
    f.child("DocBody", &OFD::doc_body, kKeepRepeats);
  }
};

}  // namespace ofd::xml

namespace ofd {

template <>
Result<OFD> from_ofd_xml<OFD>(std::string_view text) {
  return xml::read_part<OFD>(text);
}

template <>
Result<std::string> to_ofd_xml<OFD>(const OFD& record) {
  return xml::write_part(record, "OFD");
}

}  // namespace ofd
