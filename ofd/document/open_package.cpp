#include "ofd/document/open_package.h"

#include <fmt/format.h>

#include <cstdio>
#include <set>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "ofd/document/internal/locations.h"
#include "ofd/document/internal/part_text.h"
#include "ofd/document/placeholder_image.h"
#include "ofd/package/package_path.h"
#include "ofd/xml/kept_xml.h"
#include "ofd/xml/ofd_xml.h"

namespace ofd {
namespace {

void print_line(std::FILE* stream, const std::string& line) {
  std::fprintf(stream, "%s\n", line.c_str());
  std::fflush(stream);
}

// The name of the entry the package reads for `path`: the name a save
// writes that entry under again, so that it keeps the archive's spelling.
std::string stored_name(const OfdPackage& pkg, const std::string& path) {
  return pkg.entry_name_for(path).value_or(path);
}

// Records a font or image file read from `path`, whose bytes a save
// copies as they are stored while the document's bytes are still these.
void note_file_read(OfdDocument& doc, const OfdPackage& pkg, const std::string& path,
                    std::span<const std::uint8_t> bytes) {
  const std::string name = stored_name(pkg, path);
  doc.as_read.entries.insert(name);
  doc.as_read.resource_files.insert_or_assign(name, fingerprint_of(bytes));
}

// Records a part that a save writes back: read as `record` from `path`.
template <class T>
void note_part_read(OfdDocument& doc, const OfdPackage& pkg, const std::string& path, const T& record) {
  const std::string name = stored_name(pkg, path);
  doc.as_read.entries.insert(name);
  doc.as_read.parts.insert_or_assign(name, PartAsRead(std::in_place_type<T>, record));
}

// Reads and parses the part at `path`. The outer result fails only when the
// part exists but does not parse; an unreadable part gives an inner none.
// With a document, the part is recorded as one a save writes back (a
// template page never is: a save copies its part as it is).
template <class T>
Result<std::optional<T>> read_optional_part(const OfdPackage& pkg, const std::string& path,
                                            OfdDocument* doc) {
  auto text = read_part_text(pkg, path);
  if (!text) return std::optional<T>();
  OFD_ASSIGN_OR_RETURN(T record, from_ofd_xml<T>(*text));
  if constexpr (!std::is_same_v<T, Page>) {
    if (doc) note_part_read(*doc, pkg, path, record);
  }
  return std::optional<T>(std::move(record));
}

// The resource files read so far by this open, by path. Producers list one
// font file under several font records (one per weight or style); copying
// the bytes read for the first costs far less than inflating them again.
using ReadFiles = std::unordered_map<std::string, const std::vector<std::uint8_t>*>;

Result<std::vector<std::uint8_t>> read_resource_file(const OfdPackage& pkg, const std::string& path,
                                                     const ReadFiles& read) {
  if (auto it = read.find(path); it != read.end()) return *it->second;
  // Told from the archive's directory, before a byte is inflated.
  if (const auto size = pkg.declared_size(path); size && *size > kMaxResourceFileBytes) {
    return std::unexpected(OfdError::io(LibraryError{
        "zip", 0, fmt::format("{} bytes, more than the {} a resource file may hold", *size, kMaxResourceFileBytes)}));
  }
  return pkg.take_bytes(path);
}

// With `note` false the files are not recorded as read: a save copies them
// as they are stored (the further resource parts, which nobody edits).
void load_resource_files(Res& res, const OfdPackage& pkg, const std::string& base, OfdDocument& doc,
                         ReadFiles& read, bool note = true) {
  const std::string folder = location_folder(base, res.base_loc.value_or(""));
  if (res.fonts) {
    for (auto& font : res.fonts->fonts) {
      // An empty FontFile (written for a font known by name only) names no
      // file: the resource folder itself would not read.
      if (!font.font_file || font.font_file->empty()) continue;
      const std::string path = resolve_location(folder, *font.font_file);
      auto bytes = read_resource_file(pkg, path, read);
      if (bytes) {
        font.data = std::move(*bytes);
        read.emplace(path, &*font.data);
        if (note) note_file_read(doc, pkg, path, *font.data);
      } else {
        print_line(stdout, fmt::format("Warning: Failed to load font '{}': {}, using placeholder",
                                       path, bytes.error().display()));
        font.data = std::vector<std::uint8_t>();
        doc.as_read.unread_resource_files.insert(path);
      }
    }
  }
  if (res.multi_medias) {
    for (auto& media : res.multi_medias->multi_medias) {
      if (media.type != "Image") continue;
      const std::string path = resolve_location(folder, media.media_file);
      auto bytes = read_resource_file(pkg, path, read);
      if (bytes) {
        // @Format stays as written: what kind of image the bytes are is told
        // from the bytes when they are drawn.
        media.data = std::move(*bytes);
        read.emplace(path, &*media.data);
        if (note) note_file_read(doc, pkg, path, *media.data);
      } else {
        print_line(stdout, fmt::format("Warning: Failed to load image '{}': {}, using placeholder",
                                       path, bytes.error().display()));
        media.data = placeholder_png();
        doc.as_read.unread_resource_files.insert(path);
      }
    }
  }
}

// The locations of the PublicRes and DocumentRes elements after the first of
// each, which the document record keeps as written, in document order.
std::vector<std::string> further_res_locations(const CommonData& common) {
  std::vector<std::string> out;
  for (const std::string& element : common.kept.elements) {
    const std::string_view name = kept_element_name(element);
    if (name != "PublicRes" && name != "DocumentRes") continue;
    std::string text = kept_element_text(element);
    if (!text.empty()) out.push_back(std::move(text));
  }
  return out;
}

// Every page the PageRefs list, in their order. A page's part is not read
// here: the page holds its identifier and position until it is first asked
// for (OfdDocument::read_page), so that a document of thousands of pages
// opens at once; a part that is missing or does not parse fails that page
// alone when it is reached, and the pages after it stay reachable. A
// missing part is named here; the page keeps its reference, and a save
// writes no part for it while it has not been read (there is none to copy).
void load_pages(OfdDocument& doc, const OfdPackage& pkg, const std::string& base) {
  const auto& refs = doc.document.pages.page;
  for (std::size_t i = 0; i < refs.size(); ++i) {
    const std::string path = resolve_location(base, refs[i].base_loc);
    Page page;
    page.id = std::to_string(i);
    page.page_index = static_cast<std::uint32_t>(i);
    if (pkg.contains(path)) {
      doc.as_read.entries.insert(stored_name(pkg, path));
      doc.as_read.page_parts.emplace(page.id, stored_name(pkg, path));
    } else {
      print_line(stderr, fmt::format("警告：页面文件不存在 {}", path));
      doc.as_read.page_parts.emplace(page.id, path);
    }
    doc.lazy_pages.unread.emplace(page.id, path);
    push_page(doc.document.pages, std::move(page));
  }
}

// Reads every annotation file of the index and gives each list to the page
// whose PageRef @ID its entry's @PageID names (by position when the entry
// has no @PageID). A file that cannot be read or parsed is skipped: its
// entry stays in the index and the save copies the file unchanged.
void load_annotation_files(OfdDocument& doc, const OfdPackage& pkg, Annotations index,
                           const std::string& folder) {
  const std::size_t count = doc.page_count();
  const auto& page_refs = doc.document.pages.page;
  std::unordered_map<std::string, std::size_t> position_of;
  for (std::size_t p = count; p-- > 0;) {
    if (p < page_refs.size()) position_of[page_refs[p].id] = p;
  }

  Annotations paired;
  std::vector<PageAnnot> lists(count);
  paired.pages.resize(count);
  for (std::size_t p = 0; p < count; ++p) {
    if (p < page_refs.size()) paired.pages[p].page_id = page_refs[p].id;
  }

  for (std::size_t k = 0; k < index.pages.size(); ++k) {
    PageAnnotRef& ref = index.pages[k];
    const std::string path = resolve_location(folder, ref.file_loc);
    print_line(stdout, fmt::format("load_pages:{}", path));
    std::optional<std::size_t> target;
    if (ref.page_id) {
      if (auto it = position_of.find(*ref.page_id); it != position_of.end()) target = it->second;
    } else if (k < count) {
      target = k;
    }
    std::optional<PageAnnot> list;
    if (auto text = read_part_text(pkg, path)) {
      if (auto parsed = from_ofd_xml<PageAnnot>(*text)) list = std::move(*parsed);
    }
    if (!target) {
      if (pkg.contains(path)) doc.as_read.unpaired_annotation_refs.push_back(std::move(ref));
      continue;
    }
    PageAnnotRef& slot = paired.pages[*target];
    if (list) {
      note_part_read(doc, pkg, path, *list);
      auto& annots = lists[*target].annots;
      for (auto& a : list->annots) annots.push_back(std::move(a));
      if (slot.file_loc.empty()) slot.file_loc = ref.file_loc;
    } else if (slot.file_loc.empty() && pkg.contains(path)) {
      slot.file_loc = ref.file_loc;  // kept as it is: the save copies the file
    }
  }
  doc.document.annot_refs.emplace(std::move(paired), std::move(lists));
  doc.as_read.annotations = doc.document.annot_refs;
}

}  // namespace

Status validate_header(const OFD& ofd) {
  const std::string& v = ofd.version;
  if (v != "1.0" && v != "1.1" && v != "1.2" && v != "2.0") {
    return std::unexpected(OfdError::unsupported_version(v));
  }
  if (ofd.doc_body.doc_info.doc_id.empty()) {
    return std::unexpected(OfdError::invalid_structure("文档ID不能为空"));
  }
  return ok();
}

Result<OfdDocument> open_package(std::vector<std::uint8_t> bytes) {
  OFD_ASSIGN_OR_RETURN(OfdPackage pkg, OfdPackage::open(bytes));
  OfdDocument doc;
  // An entry whose name cannot be read is no part any location can name:
  // the package keeps it as it is stored, and a save copies it so.
  if (const ZipArchive* archive = pkg.archive()) {
    for (const ZipEntryInfo& entry : archive->entries()) {
      if (entry.name_decoded) continue;
      print_line(stderr, fmt::format("Warning: entry {} has a name in neither UTF-8 nor GB18030; kept as stored",
                                     quote_path(entry.name)));
    }
  }

  OFD_ASSIGN_OR_RETURN(std::string ofd_text, read_part_text(pkg, "OFD.xml"));
  OFD_ASSIGN_OR_RETURN(doc.ofd, from_ofd_xml<OFD>(ofd_text));
  note_part_read(doc, pkg, "OFD.xml", doc.ofd);
  if (auto header = validate_header(doc.ofd); !header) {
    // Real files from common writers leave DocID empty; the standard makes it
    // optional, so only the version stops the open.
    if (doc.ofd.doc_body.doc_info.doc_id.empty() &&
        header.error().kind() == OfdError::Kind::kInvalidStructure) {
      print_line(stderr, fmt::format("Warning: {}", header.error().display()));
    } else {
      return std::unexpected(header.error());
    }
  }

  const std::string& doc_root = doc.ofd.doc_body.doc_root.value;
  OFD_ASSIGN_OR_RETURN(std::string root_text, read_part_text(pkg, doc_root));
  OFD_ASSIGN_OR_RETURN(doc.document, from_ofd_xml<Document>(root_text));
  note_part_read(doc, pkg, normalize_path(doc_root), doc.document);
  const std::string base = doc.base_folder();

  load_pages(doc, pkg, base);

  // A save does not write template pages: their parts are copied as they are.
  auto load_template = [&](const PageRef& tpl) -> Status {
    OFD_ASSIGN_OR_RETURN(auto page, read_optional_part<Page>(pkg, resolve_location(base, tpl.base_loc), nullptr));
    if (page) doc.template_pages.emplace(tpl.id, std::move(*page));
    return ok();
  };
  if (const auto& tpl = doc.document.common_data.template_page) OFD_RETURN_IF_ERROR(load_template(*tpl));
  for (const PageRef& tpl : doc.document.common_data.extra_template_pages) OFD_RETURN_IF_ERROR(load_template(tpl));

  OFD_ASSIGN_OR_RETURN(doc.document_res,
                       read_optional_part<Res>(pkg, resolve_location(base, doc.document.common_data.document_res), &doc));
  // The records stay where they are from here on, so the bytes of both
  // resource parts can be found again by address while the second is read.
  ReadFiles read_files;
  if (doc.document_res) load_resource_files(*doc.document_res, pkg, base, doc, read_files);
  OFD_ASSIGN_OR_RETURN(doc.public_res,
                       read_optional_part<Res>(pkg, resolve_location(base, doc.document.common_data.public_res), &doc));
  if (doc.public_res) load_resource_files(*doc.public_res, pkg, base, doc, read_files);
  // Every part is read before any of its files, so that the records no
  // longer move while the bytes read are found again by address.
  for (const std::string& location : further_res_locations(doc.document.common_data)) {
    auto res = read_optional_part<Res>(pkg, resolve_location(base, location), nullptr);
    if (!res) {
      print_line(stderr, fmt::format("resource part {} skipped: {}", location, res.error().display()));
    } else if (*res) {
      doc.further_res.push_back(std::move(**res));
    }
  }
  for (Res& res : doc.further_res) load_resource_files(res, pkg, base, doc, read_files, /*note=*/false);

  std::optional<Annotations> index;
  if (doc.document.annotations) {
    const std::string index_path = resolve_location(base, *doc.document.annotations);
    OFD_ASSIGN_OR_RETURN(index, read_optional_part<Annotations>(pkg, index_path, &doc));
  }
  load_annotation_files(doc, pkg, index ? std::move(*index) : Annotations{},
                        location_folder(base, doc.document.annotations.value_or("")));
  doc.package = std::move(pkg);
  doc.modified = false;
  return doc;
}

}  // namespace ofd
