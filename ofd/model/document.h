// Records of the document root part (the part OFD.xml's DocRoot names): the
// common data, the page references, attachments, bookmarks and the locations
// of the annotation index and custom tags parts. Read and written with
// from_ofd_xml<Document> / to_ofd_xml<Document>. Boxes, dates and locations
// stay text; the package code follows them.
#ifndef OFD_MODEL_DOCUMENT_H_
#define OFD_MODEL_DOCUMENT_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ofd/model/annotation.h"
#include "ofd/model/page.h"
#include "ofd/xml/ofd_xml.h"
#include "ofd/xml/kept_xml.h"

namespace ofd {

// A reference to a page's content part (element Page in Pages, and
// TemplatePage in CommonData).
struct PageRef {
  std::string id;                      // @ID
  std::string base_loc;                // @BaseLoc, relative to the document root part's folder
  std::optional<std::string> page_id;  // @PageID
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const PageRef&) const = default;
};

// The page references (element Pages), and in memory the page records the
// package code loaded from them.
struct PageRefs {
  std::vector<PageRef> page;
  // Memory only, kept consistent by the package code: the loaded pages, the
  // position of each by its identifier, and the current one.
  std::vector<Page> loaded_pages;
  std::map<std::string, std::size_t> page_positions;
  std::optional<std::size_t> current_index;
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const PageRefs&) const = default;
};

// The default page boxes, as box texts.
struct PageArea {
  std::string physical_box;
  std::optional<std::string> application_box;  // always written
  std::optional<std::string> content_box;      // always written
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const PageArea&) const = default;
};

struct CommonData {
  std::optional<std::string> default_cs;
  std::optional<PageArea> page_area;
  std::string public_res;
  std::string document_res;  // "" when the document has none (not written)
  std::uint32_t max_unit_id = 0;  // 0 when the part has none
  // MaxUnitID's text when it is no 32-bit identifier (past 2^32): written
  // back as read while nothing takes a new identifier; the first edit that
  // does counts the identifiers in use instead (unit_ids.h) and clears it.
  std::optional<std::string> unread_max_unit_id;
  std::optional<PageRef> template_page;
  // Further TemplatePage elements after the first, kept and written back.
  std::vector<PageRef> extra_template_pages;
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const CommonData&) const = default;
};

// Where a bookmark leads (element Dest).
struct BookmarkDest {
  std::string page_id;  // @PageID
  std::optional<double> left;
  std::optional<double> top;
  std::optional<double> zoom;
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const BookmarkDest&) const = default;
};

// A named destination with nested bookmarks (element Bookmarks under
// Document, Bookmark inside a bookmark). Nesting deeper than 256 fails.
struct Bookmark {
  std::string name;  // @Name
  BookmarkDest dest;
  std::optional<std::vector<Bookmark>> bookmark;
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const Bookmark&) const = default;
};

// A file attached to the document (element Attachments, one per attachment).
struct Attachment {
  std::string id;  // @ID
  std::optional<std::string> name;
  std::optional<std::string> format;
  std::optional<std::uint64_t> size;
  std::optional<std::string> creation_date;
  std::optional<std::string> mod_date;
  std::optional<std::string> file_loc;
  std::optional<std::string> check_sum;
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const Attachment&) const = default;
};

// The root record of the document root part.
struct Document {
  CommonData common_data;
  PageRefs pages;
  std::optional<std::vector<Attachment>> attachments;
  std::optional<std::vector<Bookmark>> bookmarks;
  std::optional<std::string> annotations;  // location of the annotation index part
  std::optional<std::string> custom_tags;  // location of the custom tags part
  // Location of the attachments part (an Attachments element holding it as
  // its text), written back after the attachments.
  std::optional<std::string> attachments_location;
  // Memory only: the annotation index and the annotation parts read through it.
  std::optional<std::pair<Annotations, std::vector<PageAnnot>>> annot_refs;
  KeptXml kept;  // what the element held beyond these fields
  bool operator==(const Document&) const = default;
};

}  // namespace ofd

#endif  // OFD_MODEL_DOCUMENT_H_
