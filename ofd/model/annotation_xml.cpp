// Reading and writing the annotation index part (Annotations) and the
// annotation parts (PageAnnot).
#include "ofd/model/annotation.h"
#include "ofd/model/internal/content_mapping.h"
#include "ofd/xml/internal/part_io.h"
#include "ofd/xml/ofd_xml.h"

namespace ofd::xml {

template <>
struct Mapping<PageAnnotRef> {
  // An entry without FileLoc fails to read, since file_loc is a plain string; page_id is optional,
  // so a missing @PageID leaves it unset.
  static void fields(Fields<PageAnnotRef>& f) {
    f.child("FileLoc", &PageAnnotRef::file_loc);
    f.attr("@PageID", &PageAnnotRef::page_id);
  }
};

template <>
struct Mapping<Annotations> {
  static void fields(Fields<Annotations>& f) { f.list("Page", &Annotations::pages); }
};

template <>
struct Mapping<Parameter> {
  static void fields(Fields<Parameter>& f) {
    f.attr("@Name", &Parameter::name);
    // The value is the element's own text. A Parameter element with no text reads as nullopt, not
    // as an empty string.
    f.text(&Parameter::value);
  }
};

template <>
struct Mapping<Parameters> {
  static void fields(Fields<Parameters>& f) { f.list("Parameter", &Parameters::parameters); }
};

template <>
struct Mapping<Annotation> {
  // A missing @ID or @Type fails the read of the whole part; the members held in std::optional may
  // be absent.
  static void fields(Fields<Annotation>& f) {
    f.attr("@ID", &Annotation::id);
    f.attr("@Type", &Annotation::annot_type);
    f.attr("@Subtype", &Annotation::subtype);
    f.attr("@Creator", &Annotation::creator);
    f.attr("@LastModDate", &Annotation::last_mod_date);
    f.attr("@ReadOnly", &Annotation::read_only);
    f.attr("@NoRotate", &Annotation::no_rotate);
    f.child("Remark", &Annotation::remark);
    // Most real annotation files leave Parameters out: absent reads as an
    // empty list, and it is always written.
    f.child("Parameters", &Annotation::parameters, kDefault);
    f.child("Appearance", &Annotation::appearance);
  }
};

template <>
struct Mapping<PageAnnot> {
  static void fields(Fields<PageAnnot>& f) { f.list("Annot", &PageAnnot::annots); }
};

// Specialised so that @Subtype gets its own write rule. The rule is applied to the description
// that build_desc returns, so it has to come second. The static is built on the first call and
// shared by every later one, which keeps the returned reference valid.
template <>
const RecordDesc& desc_of<Annotation>() {
  static const RecordDesc desc = [] {
    RecordDesc d = build_desc<Annotation>();
    write_unless_empty(d, "@Subtype", &Annotation::subtype);
    return d;
  }();
  return desc;
}

}  // namespace ofd::xml

namespace ofd {

template <>
Result<Annotations> from_ofd_xml<Annotations>(std::string_view text) {
  return xml::read_part<Annotations>(text);
}

template <>
Result<std::string> to_ofd_xml<Annotations>(const Annotations& record) {
  // The root name is given without its prefix; the written text carries it as ofd:Annotations.
  return xml::write_part(record, "Annotations");
}

template <>
Result<PageAnnot> from_ofd_xml<PageAnnot>(std::string_view text) {
  return xml::read_part<PageAnnot>(text);
}

template <>
Result<std::string> to_ofd_xml<PageAnnot>(const PageAnnot& record) {
  return xml::write_part(record, "PageAnnot");
}

}  // namespace ofd
