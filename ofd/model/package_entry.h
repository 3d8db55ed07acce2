// Records of the package entry part OFD.xml: the format version and kind,
// the document's metadata, the location of the document root part and the
// signature references. Read and written with from_ofd_xml<OFD> /
// to_ofd_xml<OFD> (ofd/xml/ofd_xml.h). Dates, version and locations stay text.
#ifndef OFD_MODEL_PACKAGE_ENTRY_H_
#define OFD_MODEL_PACKAGE_ENTRY_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ofd/xml/ofd_xml.h"
#include "ofd/xml/kept_xml.h"

namespace ofd {

// One name-value pair of user metadata (element CustomData).
struct CustomData {
  std::string name;   // @Name
  std::string value;  // element text; must not be empty to be written
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const CustomData&) const = default;
};

// The content of the CustomDatas element.
struct CustomDatasContainer {
  std::vector<CustomData> custom_data;
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const CustomDatasContainer&) const = default;
};

struct DocInfo {
  std::string doc_id;
  std::optional<std::string> title;
  std::optional<std::string> author;
  std::optional<std::string> subject;
  std::optional<std::string> abstract;
  std::optional<std::string> creation_date;
  std::optional<std::string> mod_date;
  std::optional<std::string> doc_usage;
  std::optional<std::string> cover;
  // One Keywords element each, or, when `keyword_elements`, one Keywords
  // element holding a Keyword element each (the standard's form).
  std::optional<std::vector<std::string>> keywords;
  std::optional<std::string> creator;
  std::optional<std::string> creator_version;
  std::optional<CustomDatasContainer> custom_datas;
  bool keyword_elements = false;  // the keywords were read in the standard's form
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const DocInfo&) const = default;
};

// The location of the document root part, as the element's text.
struct DocRoot {
  std::string value;  // must not be empty to be written
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const DocRoot&) const = default;
};

// One signature reference; the element is named Signatures. A Signatures
// element without ID names the signatures part: DocBody::signatures_location.
struct Signature {
  std::string id;  // @ID
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const Signature&) const = default;
};

struct DocBody {
  DocInfo doc_info;
  DocRoot doc_root;
  std::optional<std::vector<Signature>> signatures;
  // Location of the signatures part (a Signatures element holding it as its
  // text), written back after the signature references.
  std::optional<std::string> signatures_location;
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const DocBody&) const = default;
};

// The root record of OFD.xml.
struct OFD {
  std::string version;                  // @Version
  std::optional<std::string> doc_type;  // @DocType, always written
  DocBody doc_body;
  std::map<std::string, std::string> extra_data;  // memory only
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const OFD&) const = default;
};

}  // namespace ofd

#endif  // OFD_MODEL_PACKAGE_ENTRY_H_
