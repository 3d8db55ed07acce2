// The type-erased side of the record mapping: a record's fields as
// descriptors (FieldDesc, RecordDesc) that the reader walks an element with
// and the Writer writes it from. record_mapping.h builds them from a
// record's field list; pugixml stays in the .cpp files.
#ifndef OFD_XML_INTERNAL_RECORD_DESC_H_
#define OFD_XML_INTERNAL_RECORD_DESC_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ofd/xml/internal/mapping_traits.h"
#include "ofd/xml/kept_xml.h"

namespace pugi {
struct xml_node_struct;
}

namespace ofd::xml {

// Records, composites and bookmarks may nest this deep; deeper fails.
inline constexpr int kMaxNesting = 256;
// The message of an element `name` nested past kMaxNesting.
std::string too_deep(std::string_view name);

// A view on one element of a parsed part.
struct XmlNode {
  pugi::xml_node_struct* raw = nullptr;
};
// The part of a qualified name after the first colon (the whole name
// without one).
std::string_view after_colon(std::string_view name);
// The element's name after the first colon (the whole name without one).
std::string_view local_name(XmlNode node);
// The value of the element's attribute whose local name is `local`; none
// when it has no such attribute.
std::optional<std::string_view> attribute_of(XmlNode node, std::string_view local);

// Returns `raw` with the five predefined entities and the character
// references decoded; fails for any other reference, a reference to
// character 0 or past U+10FFFF, a surrogate, or one without ";".
[[nodiscard]] MapResult<std::string> decode_references(std::string_view raw);

// Writes the one line that says an element was skipped on reading and why.
void note_skipped(XmlNode node, std::string_view why);
// Writes the one line that says a value was skipped because it did not read.
void note_unread_value(std::string_view field, std::string_view text, std::string_view why);

enum class FieldForm { kAttribute, kChild, kList, kText, kContent };

// Field flags.
inline constexpr unsigned kAlways = 1;    // write an absent optional as empty
inline constexpr unsigned kRequired = 2;  // a list or text that must be given
inline constexpr unsigned kDefault = 4;   // a plain value that may be absent
inline constexpr unsigned kLenient = 16;  // a value that does not read is kept as written, with one line
inline constexpr unsigned kKeepRepeats = 32;  // the record holds the first element; later ones are kept as written

class ReadContext;
class Writer;

struct FieldDesc {
  std::string name;   // XML name as in the field tables: "@ID", "DocBody", "$value"
  std::string local;  // name without the "@"
  FieldForm form = FieldForm::kChild;
  bool by_node = false;   // read from the element itself (records, content items)
  bool required = false;
  bool deferred = false;  // missing-field check after the other fields
  bool merge = false;     // a second element adds to the value read from the first (collections)
  bool lenient = false;   // see kLenient
  bool keep_repeats = false;  // see kKeepRepeats
  // Whether an absent field is written all the same (a plain value, or an
  // optional one with kAlways); then holds_default says whether the record
  // still holds the value reading gives an absent field.
  bool writes_default = false;
  std::function<bool(const void*)> holds_default;
  // For a required field: whether the record read may go without it after
  // all (its other fields make up for it). It then reads as absent.
  std::function<bool(const void*)> waived;
  std::vector<std::string_view> variants;  // content: the variant names
  std::string text_error_prefix;           // $value text: put before text errors
  // Reading: sets the value (or appends one item to a list).
  std::function<MapStatus(std::string_view, void*)> read_text;
  std::function<MapStatus(ReadContext&, XmlNode, void*)> read_node;
  // Writing: appends the attribute (` Name="..."`) or the child content.
  std::function<MapStatus(Writer&, const void*)> write;
};

struct RecordDesc {
  std::string type_name;
  std::vector<FieldDesc> fields;
  int value_field = -1;  // index of the "$value" field, -1 when none
  // The record's KeptXml; unset for records that keep nothing.
  std::function<KeptXml*(void*)> kept;
  std::function<const KeptXml*(const void*)> kept_of;

  // Index of the field named `name` ("@ID", "Page", "$value"); -1 when none.
  int field_index(std::string_view name) const;
};

// How deep elements of each record type are nested, for kMaxNesting.
class NestingCounts {
 public:
  // Counts one more `desc` element; returns false when it nests too deep.
  bool enter(const RecordDesc* desc);
  void leave(const RecordDesc* desc);

 private:
  std::vector<std::pair<const RecordDesc*, int>> depth_;
};

// State of one read: nesting counters per record type, and what a field
// reader says about the element it was given.
class ReadContext {
 public:
  // Returns false when one more `desc` element would nest too deep.
  bool enter(const RecordDesc* desc) { return nesting_.enter(desc); }
  void leave(const RecordDesc* desc) { nesting_.leave(desc); }

  // A field reader that does not hold the element it was given calls this:
  // the element is then kept as written with the record it stands in.
  void decline() { declined_ = true; }
  bool take_declined() { return std::exchange(declined_, false); }
  // Set when an element nests past kMaxNesting; the lenient reader that
  // keeps the outermost element of the nest takes it. The lenient readers in
  // between pass such a failure on rather than keep their element, so that
  // a hostile nest is copied as written once, not once a level.
  void note_too_deep() { too_deep_ = true; }
  bool too_deep() const { return too_deep_; }
  bool take_too_deep() { return std::exchange(too_deep_, false); }
  // Returns a number no earlier call of this read returned.
  std::uint32_t next_serial() { return ++serial_; }
  // A field reader that stores the element into the value another field
  // writes (field index `field` of the same record) calls this after reading
  // it, so that the written order follows the element.
  void written_by(int field) { written_by_ = field; }
  int take_written_by() { return std::exchange(written_by_, -1); }

  // Notes an element that no field names, kept as written; the names are
  // reported in one line when the part has been read.
  void note_unknown(std::string_view name);
  const std::vector<std::string>& unknown_names() const { return unknown_; }

 private:
  NestingCounts nesting_;
  std::vector<std::string> unknown_;
  bool declined_ = false;
  bool too_deep_ = false;
  int written_by_ = -1;
  std::uint32_t serial_ = 0;
};

// Reads the element into the record at `obj` by `desc`. Nesting is counted
// per `depth_key` (default: `desc`).
[[nodiscard]] MapStatus read_record(ReadContext& ctx, const RecordDesc& desc, XmlNode node,
                                    void* obj, const RecordDesc* depth_key = nullptr);

// Parses `text` (already without "ofd:" prefixes) and reads its first
// element by `desc` into `obj`. Fails with the reader's message.
[[nodiscard]] MapStatus read_document(std::string_view text, const RecordDesc& desc, void* obj);

// Appends XML text; tracks nesting so that a write never outruns a read,
// and where each child element of the record being written begins, so that
// kept content goes back in its place.
class Writer {
 public:
  std::string& out() { return out_; }
  // Appends `text` with & < > ' " escaped.
  void escaped(std::string_view text);
  void attribute(std::string_view name, std::string_view value);
  // <name>text</name>, or <name/> for an empty text.
  void text_element(std::string_view name, std::string_view text);
  // A child element given whole as XML text.
  void raw_element(std::string_view xml);
  // Opens an element that wraps part of a content list: it counts as one
  // child of the record being written, and what is written inside it until
  // close_wrapper is not tracked as children. Attributes as read.
  void open_wrapper(std::string_view name, const std::vector<std::pair<std::string, std::string>>& attributes);
  void close_wrapper(std::string_view name);
  [[nodiscard]] MapStatus record(const RecordDesc& desc, std::string_view name, const void* obj);
  // The element whose children are being written.
  std::string_view current() const { return current_; }

 private:
  void child_begins();
  // Puts the children written since `children_at` into the order `kept`
  // gives, with its elements among them; `field_of[i]` is the field that
  // wrote child i, whose text begins at `starts[i]`.
  void reorder_children(const KeptXml& kept, std::size_t children_at, const std::vector<std::size_t>& starts,
                        const std::vector<int>& field_of);

  std::string out_;
  std::string_view current_;
  NestingCounts nesting_;
  std::vector<std::size_t>* child_starts_ = nullptr;  // of the record being written
  std::vector<std::size_t>* wrapped_starts_ = nullptr;  // child_starts_ outside the open wrappers
  int wrappers_ = 0;  // open wrappers
};

}  // namespace ofd::xml

#endif  // OFD_XML_INTERNAL_RECORD_DESC_H_
