#include "ofd/model/package_entry.h"

#include "ofd/xml/internal/part_io.h"
#include "ofd/xml/internal/record_mapping.h"

namespace ofd::xml {

template <>
struct Mapping<CustomData> {
  static void fields(Fields<CustomData>& f) {
    f.attr("@Name", &CustomData::name);
    f.text(&CustomData::value);
  }
};

template <>
struct Mapping<CustomDatasContainer> {
  static void fields(Fields<CustomDatasContainer>& f) {
    f.list("CustomData", &CustomDatasContainer::custom_data);
  }
};

template <>
struct Mapping<DocInfo> {
  static void fields(Fields<DocInfo>& f) {
    f.child("DocID", &DocInfo::doc_id);
    f.child("Title", &DocInfo::title);
    f.child("Author", &DocInfo::author);
    f.child("Subject", &DocInfo::subject);
    f.child("Abstract", &DocInfo::abstract);
    f.child("CreationDate", &DocInfo::creation_date);
    f.child("ModDate", &DocInfo::mod_date);
    f.child("DocUsage", &DocInfo::doc_usage);
    f.child("Cover", &DocInfo::cover);
    f.list("Keywords", &DocInfo::keywords);
    f.child("Creator", &DocInfo::creator);
    f.child("CreatorVersion", &DocInfo::creator_version);
    f.child("CustomDatas", &DocInfo::custom_datas);
  }
};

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

namespace {

// A Signatures element without ID is the standard's reference to the
// signatures part (its text is the location); the package writer does not
// keep that part, so the reference is dropped rather than failing the read.
MapStatus read_signature(ReadContext& ctx, XmlNode node,
                         std::optional<std::vector<Signature>>& list) {
  SignatureXml xml;
  if (auto st = read_into(ctx, node, xml); !st) return st;
  if (!xml.id) return {};
  if (!list) list.emplace();
  list->push_back(Signature{std::move(*xml.id)});
  return {};
}

}  // namespace

template <>
struct Mapping<DocBody> {
  static void fields(Fields<DocBody>& f) {
    f.child("DocInfo", &DocBody::doc_info);
    f.child("DocRoot", &DocBody::doc_root);
    f.list_with("Signatures", &DocBody::signatures, read_signature);
  }
};

template <>
struct Mapping<OFD> {
  static void fields(Fields<OFD>& f) {
    f.attr("@Version", &OFD::version);
    f.attr("@DocType", &OFD::doc_type, kAlways);
    f.child("DocBody", &OFD::doc_body);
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
