/*
 * Fills a C++ object from XML under the control of a RecordDesc, a table of fields with functions
 * that store into an untyped object pointer. read_document parses the text with pugixml and hands
 * the first element to read_record, which matches attributes, then children, then text against the
 * table and finally looks for missing fields. One ReadContext per document is passed along to the
 * fields that read whole nodes; it carries the nesting counts, the unknown names and the signals
 * such a field sends back. Failures travel up as message strings, and the object may then be
 * partly filled.
 */
#include "ofd/xml/internal/record_desc.h"

#include "ofd/xml/internal/kept_content.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "ofd/base/utf8_encode.h"

namespace ofd::xml {

// Counts open records per descriptor, so different record types do not use up each other's limit.
// The count goes up even when the answer is false, so every enter needs its leave; with a limit of
// 256 the 257th nested entry is the first refused.
bool NestingCounts::enter(const RecordDesc* desc) {
  for (auto& [d, n] : depth_) {
    if (d == desc) return ++n <= kMaxNesting;
  }
  depth_.emplace_back(desc, 1);
  return true;
}

// The entry stays in the list at zero and is reused by the next enter for the same descriptor.
void NestingCounts::leave(const RecordDesc* desc) {
  for (auto& [d, n] : depth_) {
    if (d == desc) --n;
  }
}

// Keeps each name once, in the order of first appearance, so a repeated element does not lengthen
// the message.
void ReadContext::note_unknown(std::string_view name) {
  if (std::find(unknown_.begin(), unknown_.end(), name) == unknown_.end()) unknown_.emplace_back(name);
}

// Compares the full field name, whereas find_attribute and find_child below compare `local`.
// Returns -1 when there is no such field.
int RecordDesc::field_index(std::string_view name) const {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

namespace {

// Just the four characters XML counts as white space; std::isspace would also take vertical tab
// and form feed and depends on the locale.
bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim_start(std::string_view s) {
  while (!s.empty() && is_xml_space(s.front())) s.remove_prefix(1);
  return s;
}
std::string_view trim_end(std::string_view s) {
  while (!s.empty() && is_xml_space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

// Works in a single pass and never rescans its output, so `&amp;lt;` becomes the text `&lt;` and
// not `<`. A bare `&` is an error rather than being copied through.
MapResult<std::string> decode_references(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  size_t i = 0;
  while (i < raw.size()) {
    const size_t amp = raw.find('&', i);
    if (amp == std::string_view::npos) {
      out.append(raw.substr(i));
      break;
    }
    out.append(raw.substr(i, amp - i));
    size_t end = amp + 1;
    // The cast matters: std::isalnum is undefined for negative values, which bytes of non-ASCII
    // text can have where char is signed.
    while (end < raw.size() && (std::isalnum(static_cast<unsigned char>(raw[end])) ||
                                raw[end] == '#' || raw[end] == '_' || raw[end] == '-' ||
                                raw[end] == '.')) {
      ++end;
    }
    // The scan has to stop exactly at a semicolon. In `a &amp b` it stops at the space, so the
    // reference counts as unterminated.
    if (end >= raw.size() || raw[end] != ';') {
      return std::unexpected(std::string("unterminated reference: expected `;`"));
    }
    const std::string_view name = raw.substr(amp + 1, end - amp - 1);
    // `&;` gives an empty name, which skips this branch and ends as an unrecognized entity.
    if (!name.empty() && name[0] == '#') {
      // Only a lower-case `x` marks hexadecimal, as XML requires; in `&#X41;` the `X` is taken for
      // a digit and refused.
      const bool hex = name.size() > 1 && name[1] == 'x';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      std::uint32_t cp = 0;
      bool ok = !digits.empty();
      for (char c : digits) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        // Testing cp before it is multiplied keeps the 32-bit value from wrapping on long digit
        // strings: at most 0x10FFFF * 16 + 15 is ever computed. For `&#x4E2D;` cp goes 0x4, 0x4E,
        // 0x4E2, 0x4E2D.
        if (d < 0 || cp > 0x10FFFF) {
          ok = false;
          break;
        }
        cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
      }
      // Catches what the loop lets through: a last digit that carries cp past 0x10FFFF, zero, and
      // the surrogate range, none of which is a character in XML.
      if (!ok || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return std::unexpected(fmt::format("invalid character reference `&{};`", name));
      }
      append_code_point(out, cp);
    } else if (name == "lt") {
      out += '<';
    } else if (name == "gt") {
      out += '>';
    } else if (name == "amp") {
      out += '&';
    } else if (name == "apos") {
      out += '\'';
    } else if (name == "quot") {
      out += '"';
    } else {
      return std::unexpected(fmt::format("unrecognized entity `{}`", name));
    }
    i = end + 1;
  }
  return out;
}

namespace {

bool is_text(const pugi::xml_node& n) {
  return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

// One stretch of character data and CDATA between two tags.
struct TextRun {
  std::string text;
  bool present = false;  // non-empty text or any CDATA
  bool cdata = false;
};

// Adds the text node `n` to `run`: references decoded in character data, XML
// white space trimmed where the text touches a tag; CDATA kept as it is.
MapStatus add_text(TextRun& run, const pugi::xml_node& n) {
  // Any CDATA marks the run as present, even an empty section, whereas character data must have
  // something left after trimming.
  if (n.type() == pugi::node_cdata) {
    run.text += n.value();
    run.present = run.cdata = true;
    return {};
  }
  std::string_view raw = n.value();
  const pugi::xml_node prev = n.previous_sibling();
  const pugi::xml_node next = n.next_sibling();
  // An edge that meets another text node is not trimmed, so the space in `a <![CDATA[b]]>`
  // survives. Trimming comes before decoding, so a space written as `&#32;` is kept as well.
  if (!prev || !is_text(prev)) raw = trim_start(raw);
  if (!next || !is_text(next)) raw = trim_end(raw);
  // Indentation between elements ends here and leaves the run untouched, so it never counts as
  // text.
  if (raw.empty()) return {};
  auto decoded = decode_references(raw);
  if (!decoded) return std::unexpected(decoded.error());
  run.text += *decoded;
  run.present = true;
  return {};
}

std::string unexpected_element(std::string_view name) {
  return fmt::format("unexpected element `{}`, expected text", name);
}

// Returns the text of an element that holds a plain value; a child element
// inside it fails.
MapResult<std::string> element_text(const pugi::xml_node& el) {
  TextRun run;
  for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) return std::unexpected(unexpected_element(c.name()));
    if (is_text(c)) {
      auto st = add_text(run, c);
      if (!st) return std::unexpected(st.error());
    }
  }
  // An element without text gives an empty string, not an error; the field's own parser decides
  // whether that is acceptable. The move is spelled out because returning a member of a local
  // would otherwise copy it.
  return std::move(run.text);
}

// pugixml accepts repeated attributes, so they are looked for here. Whole names are compared,
// prefix included; sorting puts equal names side by side, and the alphabetically first duplicate
// is the one reported.
MapStatus check_duplicate_attributes(const pugi::xml_node& el) {
  std::vector<std::string_view> names;
  for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
    names.emplace_back(a.name());
  }
  if (names.size() < 2) return {};
  std::sort(names.begin(), names.end());
  const auto dup = std::adjacent_find(names.begin(), names.end());
  if (dup != names.end()) return std::unexpected(fmt::format("duplicate attribute `{}`", *dup));
  return {};
}

std::string duplicate_field(std::string_view name) {
  return fmt::format("duplicate field `{}`", name);
}

int find_attribute(const RecordDesc& desc, std::string_view local) {
  for (size_t i = 0; i < desc.fields.size(); ++i) {
    const FieldDesc& f = desc.fields[i];
    if (f.form == FieldForm::kAttribute && f.local == local) return static_cast<int>(i);
  }
  return -1;
}

// Leaves out text and content fields, which have no element name of their own to match;
// read_record falls back to the value field for those.
int find_child(const RecordDesc& desc, std::string_view name) {
  for (size_t i = 0; i < desc.fields.size(); ++i) {
    const FieldDesc& f = desc.fields[i];
    if ((f.form == FieldForm::kChild || f.form == FieldForm::kList) && f.local == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Pairs enter with leave on every way out of read_record. The destructor also runs leave after a
// refused enter, which is right because enter has counted that attempt too.
class DepthGuard {
 public:
  DepthGuard(ReadContext& ctx, const RecordDesc* desc) : ctx_(ctx), desc_(desc) {
    ok_ = ctx_.enter(desc_);
  }
  ~DepthGuard() { ctx_.leave(desc_); }
  bool ok() const { return ok_; }

 private:
  ReadContext& ctx_;
  const RecordDesc* desc_;
  bool ok_;
};

}  // namespace

std::string too_deep(std::string_view name) {
  return fmt::format("`{}` nested deeper than {} levels", name, kMaxNesting);
}

// Two names give "`Leaf` or `Group`"; three or more give "one of `A`, `B`, `C`".
std::string unknown_variant(std::string_view found, const std::vector<std::string_view>& names) {
  std::string expected;
  if (names.size() == 1) {
    expected = fmt::format("`{}`", names[0]);
  } else if (names.size() == 2) {
    expected = fmt::format("`{}` or `{}`", names[0], names[1]);
  } else {
    expected = "one of ";
    for (size_t i = 0; i < names.size(); ++i) {
      if (i > 0) expected += ", ";
      expected += fmt::format("`{}`", names[i]);
    }
  }
  return fmt::format("unknown variant `{}`, expected {}", found, expected);
}

// `obj` must point to the type that `desc` describes, since the field functions receive it
// untyped. If `depth_key` is given, nesting is counted under that descriptor instead of `desc`.
MapStatus read_record(ReadContext& ctx, const RecordDesc& desc, XmlNode node, void* obj,
                      const RecordDesc* depth_key) {
  const pugi::xml_node el(node.raw);
  DepthGuard guard(ctx, depth_key != nullptr ? depth_key : &desc);
  if (!guard.ok()) {
    ctx.note_too_deep();
    return std::unexpected(too_deep(local_name(node)));
  }
  // Null when the record has no place for unmatched content; unknown attributes and elements are
  // then dropped silently.
  KeptXml* kept = desc.kept ? desc.kept(obj) : nullptr;

  // One flag per field, used first to detect duplicates and at the end to find the fields that are
  // missing.
  std::vector<char> seen(desc.fields.size(), 0);
  if (auto st = check_duplicate_attributes(el); !st) return st;
  for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
    const std::string_view name = a.name();
    // Namespace declarations are not data: they are neither matched nor kept.
    if (name == "xmlns" || name.starts_with("xmlns:")) continue;
    const std::string_view raw = a.value();
    const int idx = find_attribute(desc, after_colon(name));
    if (idx < 0) {
      if (kept) kept->attributes.emplace_back(name, raw);
      continue;
    }
    const FieldDesc& f = desc.fields[static_cast<size_t>(idx)];
    if (seen[static_cast<size_t>(idx)]) return std::unexpected(duplicate_field(f.name));
    seen[static_cast<size_t>(idx)] = 1;
    MapStatus st;
    if (raw.find('&') == std::string_view::npos) {  // nothing to decode: no copy
      st = f.read_text(raw, obj);
    } else if (auto value = decode_references(raw)) {
      st = f.read_text(*value, obj);
    } else {
      st = std::unexpected(value.error());
    }
    if (!st) {
      // For a lenient field a bad value is noted and reading goes on. Clearing the flag makes the
      // field count as absent, so a required one is still reported as missing, and the raw text is
      // kept if the record can hold it.
      if (!f.lenient) return st;
      note_unread_value(f.name, raw, st.error());
      seen[static_cast<size_t>(idx)] = 0;
      if (kept) kept->attributes.emplace_back(name, raw);
    }
  }

  const int vf = desc.value_field;
  const FieldDesc* value_field = vf >= 0 ? &desc.fields[static_cast<size_t>(vf)] : nullptr;
  TextRun run;
  std::string value_text;
  bool has_value_text = false;
  // The fields of the child elements in document order; -1 - i for the
  // kept element i. Kept with the record only when writing would differ.
  std::vector<std::int32_t> order;
  // Stays true as long as the field indexes never fall and nothing is kept; only a false value
  // causes the order to be stored.
  bool written_order = true;

  // Text between tags: the element's own text, or a content error.
  auto flush_run = [&]() -> MapStatus {
    if (!run.present) return {};
    // The run is taken out and reset before anything else, so the next stretch starts empty; a
    // moved-from string has no guaranteed content.
    TextRun done = std::move(run);
    run = TextRun{};
    // Text in a record that has neither a text nor a content field is ignored.
    if (value_field == nullptr) return {};
    if (value_field->form == FieldForm::kContent) {
      return std::unexpected(unknown_variant("$text", value_field->variants));
    }
    value_text += done.text;
    has_value_text = true;
    return {};
  };
  // Kept elements are written out once this record has read: a record that
  // fails is dropped with them, and a nest of objects that each fail would
  // otherwise be written out again at every level.
  std::vector<std::pair<std::size_t, pugi::xml_node>> to_write;
  auto keep_element = [&](const pugi::xml_node& c) {
    if (kept == nullptr) return;
    // The current size serves as the index of the new element here and in the next line, so the
    // empty slot must be added after both. The slot is filled only when the whole record has been
    // read.
    order.push_back(-1 - static_cast<std::int32_t>(kept->elements.size()));
    to_write.emplace_back(kept->elements.size(), c);
    kept->elements.emplace_back();
    written_order = false;
  };

  for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
    if (is_text(c)) {
      if (auto st = add_text(run, c); !st) return st;
      continue;
    }
    if (c.type() != pugi::node_element) continue;
    // Text standing before this element is judged first; otherwise it would run together with the
    // text behind the element.
    if (auto st = flush_run(); !st) return st;
    const std::string_view whole = c.name();
    // With a "$value" field the whole name decides (a foreign prefix makes
    // the element content); without one, the local name.
    int idx = find_child(desc, value_field != nullptr ? whole : after_colon(whole));
    // An element that matches no named child goes to the value field: a content field tries it as
    // an item, a text field fails below. Without a value field `vf` is negative and the element is
    // unknown.
    if (idx < 0) idx = vf;
    if (idx < 0) {
      if (kept != nullptr) ctx.note_unknown(after_colon(whole));
      keep_element(c);
      continue;
    }
    const FieldDesc& f = desc.fields[static_cast<size_t>(idx)];
    const auto uidx = static_cast<size_t>(idx);
    if (f.form == FieldForm::kText) {
      return std::unexpected(f.text_error_prefix + unexpected_element(whole));
    }
    // The items of a list may stand anywhere among their siblings.
    const bool is_list = f.form == FieldForm::kList || f.form == FieldForm::kContent;
    // A second element for a single field is an error, unless the field merges repeats or the
    // record can keep the extra one as raw XML.
    if (seen[uidx] && !is_list && !f.merge) {
      if (!f.keep_repeats || kept == nullptr) return std::unexpected(duplicate_field(f.name));
      keep_element(c);
      continue;
    }
    seen[uidx] = 1;
    const XmlNode child{c.internal_object()};
    if (f.by_node) {
      if (auto st = f.read_node(ctx, child, obj); !st) return st;
    } else {
      auto text = element_text(c);
      if (!text) return std::unexpected(text.error());
      if (auto st = f.read_text(*text, obj); !st) return st;
    }
    // A field that reads a node can signal through the context that it did not take the element,
    // which is then kept as raw XML if the record keeps any. The signal is asked for right after
    // the read, so it belongs to this child.
    if (ctx.take_declined()) {
      keep_element(c);
      continue;
    }
    // The context may name another field as the one that will write this element, and the order
    // check then uses that index.
    const int written_by = ctx.take_written_by();
    const std::int32_t field = written_by >= 0 ? written_by : idx;
    // Children of fields 1, 3, 2 break the written order at the last step, since 3 > 2; repeated
    // list items have equal indexes and pass.
    if (!order.empty() && order.back() > field) written_order = false;
    order.push_back(field);
  }
  // Text after the last child has no following element to trigger the flush, so without this call
  // it would be lost.
  if (auto st = flush_run(); !st) return st;
  // With no text at all the field stays unseen, so a required text field is reported as missing
  // rather than read as empty.
  if (has_value_text && value_field != nullptr) {
    seen[static_cast<size_t>(vf)] = 1;
    if (auto st = value_field->read_text(value_text, obj); !st) return st;
  }
  if (kept != nullptr && !written_order) kept->order = std::move(order);
  // Remembers which optional fields were absent although they are marked to write a default, as
  // the object alone need not show that.
  if (kept != nullptr) {
    for (size_t i = 0; i < desc.fields.size(); ++i) {
      const FieldDesc& f = desc.fields[i];
      const bool optional = !f.required || (f.waived && f.waived(obj));
      if (!seen[i] && optional && f.writes_default) kept->absent.push_back(static_cast<std::int32_t>(i));
    }
  }

  // Runs after all reading because `waived` looks at the filled object. Deferred fields wait for
  // the second pass, so one of them is reported only when no other required field is missing.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < desc.fields.size(); ++i) {
      const FieldDesc& f = desc.fields[i];
      if (f.deferred != (pass == 1) || seen[i] || !f.required || (f.waived && f.waived(obj))) continue;
      return std::unexpected(fmt::format("missing field `{}`", f.name));
    }
  }
  // Reached only on success. The nodes are handles into the parsed document, which read_document
  // keeps alive during this call.
  for (const auto& [i, c] : to_write) kept->elements[i] = element_xml(XmlNode{c.internal_object()});
  return {};
}

namespace {

// Whether character data comes before the first element, past the
// declaration, comments, processing instructions and a document type.
bool starts_with_text(std::string_view s) {
  // Works on the raw text because pugixml skips character data outside the root element by
  // default, so such text would not show up in the tree.
  size_t i = 0;
  while (i < s.size()) {
    if (is_xml_space(s[i])) {
      ++i;
      continue;
    }
    if (s[i] != '<') return true;
    const std::string_view rest = s.substr(i);
    size_t end = std::string_view::npos;
    if (rest.starts_with("<?")) {
      end = rest.find("?>");
      if (end != std::string_view::npos) end += 2;
    } else if (rest.starts_with("<!--")) {
      end = rest.find("-->");
      if (end != std::string_view::npos) end += 3;
    } else if (rest.starts_with("<!DOCTYPE")) {
      // In a document type with an internal subset the first `>` may close an inner declaration,
      // so the search is for `]>` instead. Without a `[`, `subset` is npos, the comparison is
      // false and the plain `>` ends it.
      const size_t subset = rest.find('[');
      const size_t close = rest.find('>');
      end = subset < close ? rest.find("]>", subset) : close;
      if (end != std::string_view::npos) end += rest[end] == ']' ? 2 : 1;
    } else {
      return false;
    }
    if (end == std::string_view::npos) return false;  // the parser reports it
    i += end;
  }
  return false;
}

}  // namespace

MapStatus read_document(std::string_view text, const RecordDesc& desc, void* obj) {
  // The byte order mark has to go first, or starts_with_text would take it for text. Byte offsets
  // in parser errors therefore count from after the mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (starts_with_text(text)) return std::unexpected(std::string("expected a start tag, found text"));
  // Owns the whole tree; the node handles and name views used by read_record point into it, so it
  // must outlive that call.
  pugi::xml_document doc;
  // No whitespace or end-of-line normalisation, no entity decoding: values are
  // kept as written and references are decoded (and checked) by decode_references.
  const pugi::xml_parse_result result =
      doc.load_buffer(text.data(), text.size(), pugi::parse_cdata | pugi::parse_ws_pcdata, pugi::encoding_utf8);
  if (!result) {
    // Covers both empty input and input holding only a declaration or comments.
    if (result.status == pugi::status_no_document_element) {
      return std::unexpected(std::string("unexpected end of input: no element in the document"));
    }
    return std::unexpected(
        fmt::format("{} at byte offset {}", result.description(), result.offset));
  }
  for (pugi::xml_node c = doc.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) {
      ReadContext ctx;
      MapStatus st = read_record(ctx, desc, XmlNode{c.internal_object()}, obj);
      // Names are reported only when the read succeeds, on one line for the whole document. They
      // are passed as an argument to "%s" because a `%` in the line must not act as a format.
      if (st && !ctx.unknown_names().empty()) {
        std::string line = fmt::format("`{}`: kept as written, not held by the model:", local_name(XmlNode{c.internal_object()}));
        for (const std::string& name : ctx.unknown_names()) line += " " + name;
        std::fprintf(stderr, "%s\n", line.c_str());
      }
      return st;
    }
    if (is_text(c) && !trim_end(trim_start(c.value())).empty()) {
      return std::unexpected(std::string("expected a start tag, found text"));
    }
  }
  return std::unexpected(std::string("unexpected end of input: no element in the document"));
}

}  // namespace ofd::xml
