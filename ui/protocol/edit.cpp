/*
 * Builds edits and writes them as the JSON text of a batch or as readable log lines. The factories
 * on Edit set the fields their op uses; append_edit and describe_edit later switch on the op to
 * read those fields back. serialise_batch joins the output of append_edit, where names and values
 * pass through append_json_string so that even bytes that are not UTF-8 give valid JSON.
 */
#include "ui/protocol/edit.h"

#include <array>
#include <nlohmann/json.hpp>

#include "ui/protocol/json.h"

namespace ui {
namespace {

// Keep in sync with EditOp.
constexpr std::array<const char*, 13> kOpNames = {
    "create", "text",  "insert", "remove", "set_text", "attr",    "rm_attr",
    "style",  "rm_style", "prop", "html",  "listen",   "unlisten"};
// Catches a missing name but not a wrong order, and works only while kUnlisten is the last op: 12
// + 1 = 13.
static_assert(kOpNames.size() == static_cast<size_t>(EditOp::kUnlisten) + 1);

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
size_t utf8_length(std::string_view s, size_t i) {
  // char may be signed, so bytes are compared as unsigned; otherwise 0xC2 could read as a negative
  // number.
  const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = at(i);
  size_t len = 0;
  // lo and hi bound the second byte only. The narrower limits refuse overlong forms (E0 80 80),
  // surrogates (ED A0 80) and code points above U+10FFFF (F4 90 80 80).
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the string is refused before the reads below could pass that
  // end.
  if (i + len > s.size()) return 0;
  if (at(i + 1) < lo || at(i + 1) > hi) return 0;
  for (size_t k = 2; k < len; ++k) {
    if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
  }
  return len;
}

std::string json_quoted(std::string_view s) {
  std::string out;
  append_json_string(out, s);
  return out;
}

// num and str each put a comma before their argument, which works because the op name comes first.
// The argument order is the wire format and has to match edit_to_json and the indexes in
// edit_from_json.
void append_edit(std::string& out, const Edit& e) {
  const auto num = [&](std::uint64_t v) {
    out += ',';
    out += std::to_string(v);
  };
  const auto str = [&](std::string_view v) {
    out += ',';
    append_json_string(out, v);
  };
  out += "[\"";
  out += edit_op_name(e.op);
  out += '"';
  switch (e.op) {
    case EditOp::kCreate:
      num(e.id);
      str(e.name);
      num(static_cast<std::uint64_t>(e.ns));
      break;
    case EditOp::kText:
    case EditOp::kSetText:
    case EditOp::kHtml:
      num(e.id);
      str(e.value);
      break;
    case EditOp::kInsert:
      // The parent goes first here, unlike the other ops, which start with the node's own id.
      num(e.parent);
      num(e.id);
      num(e.before);
      break;
    case EditOp::kRemove:
      num(e.id);
      break;
    case EditOp::kAttr:
    case EditOp::kStyle:
      num(e.id);
      str(e.name);
      str(e.value);
      break;
    case EditOp::kRemoveAttr:
    case EditOp::kRemoveStyle:
    case EditOp::kUnlisten:
      num(e.id);
      str(e.name);
      break;
    case EditOp::kProp:
      num(e.id);
      str(e.name);
      if (const auto* text = std::get_if<std::string>(&e.prop)) {
        str(*text);
      } else {
        out += std::get<bool>(e.prop) ? ",true" : ",false";
      }
      break;
    case EditOp::kListen:
      num(e.id);
      str(e.name);
      out += ',';
      // dump() throws on invalid UTF-8 by default; the replace handler writes U+FFFD instead, as
      // append_json_string does.
      out += policy_to_json(e.policy).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      break;
  }
  out += ']';
}

}  // namespace

Edit Edit::create(NodeId id, std::string tag, Namespace ns) {
  Edit e;
  e.op = EditOp::kCreate;
  e.id = id;
  e.name = std::move(tag);
  e.ns = ns;
  return e;
}

namespace {
// Fields not passed keep their defaults, so two edits built alike compare equal under the
// defaulted operator==.
Edit with_value(EditOp op, NodeId id, std::string name, std::string value) {
  Edit e;
  e.op = op;
  e.id = id;
  e.name = std::move(name);
  e.value = std::move(value);
  return e;
}
}  // namespace

Edit Edit::text(NodeId id, std::string text) {
  return with_value(EditOp::kText, id, {}, std::move(text));
}
Edit Edit::insert(NodeId parent, NodeId id, NodeId before) {
  Edit e;
  e.op = EditOp::kInsert;
  e.parent = parent;
  e.id = id;
  e.before = before;
  return e;
}
Edit Edit::remove(NodeId id) { return with_value(EditOp::kRemove, id, {}, {}); }
Edit Edit::set_text(NodeId id, std::string text) {
  return with_value(EditOp::kSetText, id, {}, std::move(text));
}
Edit Edit::attr(NodeId id, std::string name, std::string value) {
  return with_value(EditOp::kAttr, id, std::move(name), std::move(value));
}
Edit Edit::remove_attr(NodeId id, std::string name) {
  return with_value(EditOp::kRemoveAttr, id, std::move(name), {});
}
Edit Edit::style(NodeId id, std::string name, std::string value) {
  return with_value(EditOp::kStyle, id, std::move(name), std::move(value));
}
Edit Edit::remove_style(NodeId id, std::string name) {
  return with_value(EditOp::kRemoveStyle, id, std::move(name), {});
}
Edit Edit::set_prop(NodeId id, std::string name, PropValue value) {
  Edit e = with_value(EditOp::kProp, id, std::move(name), {});
  e.prop = std::move(value);
  return e;
}
Edit Edit::html(NodeId id, std::string markup) {
  return with_value(EditOp::kHtml, id, {}, std::move(markup));
}
Edit Edit::listen(NodeId id, std::string event, Policy policy) {
  Edit e = with_value(EditOp::kListen, id, std::move(event), {});
  e.policy = std::move(policy);
  return e;
}
Edit Edit::unlisten(NodeId id, std::string event) {
  return with_value(EditOp::kUnlisten, id, std::move(event), {});
}

// The enum value is the index into kOpNames, so op must be one of the enumerators.
const char* edit_op_name(EditOp op) { return kOpNames[static_cast<size_t>(op)]; }

// Copies runs of plain ASCII in one append and stops only at bytes that need an escape or a UTF-8
// check.
void append_json_string(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.reserve(out.size() + s.size() + 2);
  out += '"';
  size_t i = 0;
  while (i < s.size()) {
    size_t start = i;
    while (i < s.size()) {
      unsigned char c = static_cast<unsigned char>(s[i]);
      if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
      ++i;
    }
    out.append(s.data() + start, i - start);
    if (i == s.size()) break;
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20) {
      switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
          // Two hex digits complete the escape: 0x1B gives 1 and b.
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
      }
      ++i;
    } else if (size_t len = utf8_length(s, i); len > 0) {
      out.append(s.data() + i, len);
      i += len;
    } else {
      out += "\xEF\xBF\xBD";  // U+FFFD for a byte that is not UTF-8
      // Only one byte is skipped, so decoding resumes at the very next one: E2 82 41 gives two
      // U+FFFD and then A.
      ++i;
    }
  }
  out += '"';
}

std::string serialise_batch(const EditBatch& batch) {
  std::string out = "{\"type\":\"batch\",\"seq\":" + std::to_string(batch.seq) + ",\"edits\":[";
  // The comma goes before each edit but the first, so an empty batch ends in a valid empty array.
  for (size_t i = 0; i < batch.edits.size(); ++i) {
    if (i > 0) out += ',';
    append_edit(out, batch.edits[i]);
  }
  out += "]}";
  return out;
}

// The node's own id comes first, even for an insert: parent 3, id 7, before 5 reads "insert 7 into
// 3 before 5", while the JSON has 3, 7, 5.
std::string describe_edit(const Edit& e) {
  std::string s = edit_op_name(e.op);
  s += ' ';
  s += std::to_string(e.id);
  switch (e.op) {
    case EditOp::kCreate:
      s += ' ' + e.name;
      if (e.ns == Namespace::kSvg) s += " svg";
      break;
    case EditOp::kText:
    case EditOp::kSetText:
    case EditOp::kHtml:
      s += ' ' + json_quoted(e.value);
      break;
    case EditOp::kInsert:
      s += " into " + std::to_string(e.parent);
      if (e.before != 0) s += " before " + std::to_string(e.before);
      break;
    case EditOp::kRemove:
      break;
    case EditOp::kAttr:
    case EditOp::kStyle:
      s += ' ' + e.name + ' ' + json_quoted(e.value);
      break;
    case EditOp::kRemoveAttr:
    case EditOp::kRemoveStyle:
    case EditOp::kUnlisten:
      s += ' ' + e.name;
      break;
    case EditOp::kProp:
      s += ' ' + e.name + ' ';
      if (const auto* text = std::get_if<std::string>(&e.prop)) {
        s += json_quoted(*text);
      } else {
        s += std::get<bool>(e.prop) ? "true" : "false";
      }
      break;
    case EditOp::kListen:
      s += ' ' + e.name;
      // A default policy is left out of the line.
      if (!(e.policy == Policy{})) s += ' ' + policy_to_json(e.policy).dump();
      break;
  }
  return s;
}

}  // namespace ui
